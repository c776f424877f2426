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
</context>
</TS>
