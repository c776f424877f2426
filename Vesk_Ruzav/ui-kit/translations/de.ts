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
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>Die Anmeldung im Browser wurde abgebrochen oder hat zu lange gedauert.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav konnte deinen Webbrowser nicht öffnen.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Der Browser kam ohne gültige Anmeldung zurück. Bitte versuche es erneut.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav konnte den Kontodienst nicht erreichen. Prüfe deine Internetverbindung und versuche es erneut.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Der Kontodienst hat zu lange für eine Antwort gebraucht. Bitte versuche es erneut.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>Der Kontodienst hat ein Problem. Bitte versuche es später erneut.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Der Kontodienst hat diese Anmeldung nicht angenommen. Bitte melde dich erneut an.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Zu viele Anmeldeversuche. Bitte warte einen Moment und versuche es erneut.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Der Kontodienst hat eine Antwort gesendet, die Vesk Redav nicht lesen konnte.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav konnte die Anmeldung auf diesem Computer nicht speichern.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Dieser Computer wurde aus seiner Organisation entfernt.</translation>
    </message>
</context>
</TS>
