<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="Update available">
        <source>Update available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="progress.today">
        <source>Today's Progress</source>
        <translation>Progrès du jour</translation>
    </message>
    <message id="%@ left">
        <source>%@ left</source>
        <translation>%@ restant</translation>
    </message>
    <message id="duration.hours.abbreviated">
        <source>%@h</source>
        <translation>%@ h</translation>
    </message>
    <message id="duration.minutes.abbreviated">
        <source>%@m</source>
        <translation>%@ min</translation>
    </message>
    <message id="Emergency pass">
        <source>Emergency pass</source>
        <translation>Pass d'urgence</translation>
    </message>
    <message id="Safe Internet">
        <source>Safe Internet</source>
        <translation>Internet sécurisé</translation>
    </message>
    <message id="Off">
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message id="Finish Setup">
        <source>Finish Setup</source>
        <translation>Terminer la configuration</translation>
    </message>
    <message id="On">
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="Active Sessions">
        <source>Active Sessions</source>
        <translation>Sessions actives</translation>
    </message>
    <message id="No active sessions">
        <source>No active sessions</source>
        <translation>Aucune session active</translation>
    </message>
    <message id="Always on">
        <source>Always on</source>
        <translation>Toujours actif</translation>
    </message>
    <message id="Open Vesk Redav">
        <source>Open Vesk Redav</source>
        <translation>Ouvrir Vesk Redav</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Bienvenue dans</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Un bouclier contre les dangers en ligne</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>Autres langues</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Commencer</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Choisir la langue</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>La connexion dans le navigateur a été annulée ou a pris trop de temps.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav n'a pas pu ouvrir votre navigateur web.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>Le navigateur est revenu sans connexion valide. Veuillez réessayer.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav n'a pas pu joindre le service de compte. Vérifiez votre connexion Internet et réessayez.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>Le service de compte a mis trop de temps à répondre. Veuillez réessayer.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>Le service de compte rencontre un problème. Veuillez réessayer plus tard.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>Le service de compte n'a pas accepté cette connexion. Veuillez vous reconnecter.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Trop de tentatives de connexion. Patientez un instant puis réessayez.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>Le service de compte a envoyé une réponse que Vesk Redav n'a pas pu lire.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav n'a pas pu conserver la connexion sur cet ordinateur.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>Cet ordinateur a été retiré de son organisation.</translation>
    </message>
</context>
</TS>
