<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Bienvenido a</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Un escudo contra los peligros en línea</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Más idiomas</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Empezar</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Seleccionar idioma</translation>
    </message>
</context>
</TS>
