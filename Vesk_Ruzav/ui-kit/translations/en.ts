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
    <message id="%@ left">
        <source>%@ left</source>
        <translation>%@ left</translation>
    </message>
    <message id="duration.hours.abbreviated">
        <source>%@h</source>
        <translation>%@h</translation>
    </message>
    <message id="duration.minutes.abbreviated">
        <source>%@m</source>
        <translation>%@m</translation>
    </message>
    <message id="Emergency pass">
        <source>Emergency pass</source>
        <translation>Emergency pass</translation>
    </message>
    <message id="Safe Internet">
        <source>Safe Internet</source>
        <translation>Safe Internet</translation>
    </message>
    <message id="Off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="Finish Setup">
        <source>Finish Setup</source>
        <translation>Finish Setup</translation>
    </message>
    <message id="On">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Active Sessions">
        <source>Active Sessions</source>
        <translation>Active Sessions</translation>
    </message>
    <message id="No active sessions">
        <source>No active sessions</source>
        <translation>No active sessions</translation>
    </message>
    <message id="Always on">
        <source>Always on</source>
        <translation>Always on</translation>
    </message>
    <message id="Open Vesk Redav">
        <source>Open Vesk Redav</source>
        <translation>Open Vesk Redav</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
</context>
</TS>
