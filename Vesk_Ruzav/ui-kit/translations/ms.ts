<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ms">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Selamat datang ke</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Perisai terhadap bahaya dalam talian</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Lebih banyak bahasa</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Mulakan</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Pilih bahasa</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>Log masuk dalam pelayar telah dibatalkan atau mengambil masa terlalu lama.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav tidak dapat membuka pelayar web anda.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Pelayar kembali tanpa log masuk yang sah. Sila cuba lagi.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav tidak dapat menghubungi perkhidmatan akaun. Semak sambungan internet anda dan cuba lagi.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Perkhidmatan akaun mengambil masa terlalu lama untuk menjawab. Sila cuba lagi.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>Perkhidmatan akaun menghadapi masalah. Sila cuba lagi kemudian.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Perkhidmatan akaun tidak menerima log masuk ini. Sila log masuk semula.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Terlalu banyak percubaan log masuk. Sila tunggu sebentar dan cuba lagi.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Perkhidmatan akaun menghantar jawapan yang tidak dapat dibaca oleh Vesk Redav.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav tidak dapat menyimpan log masuk pada komputer ini.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Komputer ini telah dikeluarkan daripada organisasinya.</translation>
    </message>
</context>
</TS>
