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
</context>
</TS>
