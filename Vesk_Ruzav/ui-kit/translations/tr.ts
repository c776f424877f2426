<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Hoş geldiniz</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Çevrimiçi zararlara karşı kalkanınız</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Diğer diller</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Başlayın</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Dil seçin</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>Tarayıcıdaki oturum açma iptal edildi ya da çok uzun sürdü.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav web tarayıcınızı açamadı.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Tarayıcı geçerli bir oturum açma olmadan geri döndü. Lütfen tekrar deneyin.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav hesap hizmetine ulaşamadı. İnternet bağlantınızı kontrol edip tekrar deneyin.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Hesap hizmetinin yanıt vermesi çok uzun sürdü. Lütfen tekrar deneyin.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>Hesap hizmetinde bir sorun var. Lütfen daha sonra tekrar deneyin.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Hesap hizmeti bu oturum açmayı kabul etmedi. Lütfen tekrar oturum açın.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Çok fazla oturum açma denemesi. Lütfen biraz bekleyip tekrar deneyin.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Hesap hizmeti, Vesk Redav'ın okuyamadığı bir yanıt gönderdi.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav oturum açmayı bu bilgisayarda saklayamadı.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Bu bilgisayar kuruluşundan kaldırıldı.</translation>
    </message>
</context>
</TS>
