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
</context>
</TS>
