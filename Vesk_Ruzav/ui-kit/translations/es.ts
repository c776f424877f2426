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
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>El inicio de sesión en el navegador se canceló o tardó demasiado.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav no pudo abrir tu navegador web.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>El navegador volvió sin un inicio de sesión válido. Inténtalo de nuevo.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav no pudo contactar con el servicio de cuentas. Comprueba tu conexión a Internet e inténtalo de nuevo.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>El servicio de cuentas tardó demasiado en responder. Inténtalo de nuevo.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>El servicio de cuentas tiene un problema. Inténtalo más tarde.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>El servicio de cuentas no aceptó este inicio de sesión. Vuelve a iniciar sesión.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Demasiados intentos de inicio de sesión. Espera un momento e inténtalo de nuevo.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>El servicio de cuentas envió una respuesta que Vesk Redav no pudo leer.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav no pudo guardar el inicio de sesión en este ordenador.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Este ordenador se eliminó de su organización.</translation>
    </message>
</context>
</TS>
