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
</context>
</TS>
