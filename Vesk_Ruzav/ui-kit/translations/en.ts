<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Update available">
        <source>Update available</source>
        <translation>Update available</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="progress.today">
        <source>Today's Progress</source>
        <translation>Today's Progress</translation>
    </message>
</context>
</TS>
