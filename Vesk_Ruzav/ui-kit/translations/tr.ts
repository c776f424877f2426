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
</context>
</TS>
