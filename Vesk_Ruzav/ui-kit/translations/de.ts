<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Willkommen bei</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Schutzschild gegen Gefahren im Netz</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Weitere Sprachen</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Los geht's</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
    </message>
</context>
</TS>
