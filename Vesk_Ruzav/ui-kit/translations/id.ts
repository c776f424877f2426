<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Selamat datang di</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Perisai dari bahaya online</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Bahasa lainnya</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Mulai</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Pilih bahasa</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>Proses masuk di browser dibatalkan atau terlalu lama.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav tidak dapat membuka browser web Anda.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Browser kembali tanpa proses masuk yang valid. Silakan coba lagi.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav tidak dapat menghubungi layanan akun. Periksa koneksi internet Anda dan coba lagi.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Layanan akun terlalu lama menjawab. Silakan coba lagi.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>Layanan akun sedang bermasalah. Silakan coba lagi nanti.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Layanan akun tidak menerima proses masuk ini. Silakan masuk lagi.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Terlalu banyak percobaan masuk. Tunggu sebentar lalu coba lagi.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Layanan akun mengirim jawaban yang tidak dapat dibaca Vesk Redav.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav tidak dapat menyimpan proses masuk di komputer ini.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Komputer ini telah dikeluarkan dari organisasinya.</translation>
    </message>
</context>
</TS>
