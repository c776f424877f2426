<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="Next">
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message id="%1 hr, %2 min">
        <source>%1 hr, %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
</TS>
