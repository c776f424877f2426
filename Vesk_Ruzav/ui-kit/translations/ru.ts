<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Добро пожаловать в</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Защита от вреда в интернете</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Другие языки</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Начать</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Выберите язык</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>Вход в браузере был отменён или занял слишком много времени.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav не удалось открыть ваш браузер.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Браузер вернулся без действительного входа. Попробуйте ещё раз.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav не удалось связаться со службой учётных записей. Проверьте подключение к интернету и попробуйте ещё раз.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Служба учётных записей слишком долго не отвечала. Попробуйте ещё раз.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>В службе учётных записей возникла проблема. Попробуйте позже.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Служба учётных записей не приняла этот вход. Войдите снова.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Слишком много попыток входа. Подождите немного и попробуйте ещё раз.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Служба учётных записей прислала ответ, который Vesk Redav не смог прочитать.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav не удалось сохранить вход на этом компьютере.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Этот компьютер удалён из своей организации.</translation>
    </message>
</context>
</TS>
