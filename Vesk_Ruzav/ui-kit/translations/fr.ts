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
</context>
</TS>
