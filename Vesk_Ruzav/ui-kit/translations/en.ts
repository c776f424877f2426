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
    <message id="Home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="Blocker">
        <source>Blocker</source>
        <translation>Blocker</translation>
    </message>
    <message id="Habits">
        <source>Habits</source>
        <translation>Habits</translation>
    </message>
    <message id="Prayers">
        <source>Prayers</source>
        <translation>Prayers</translation>
    </message>
    <message id="Parental">
        <source>Parental</source>
        <translation>Parental</translation>
    </message>
    <message id="Analytics">
        <source>Analytics</source>
        <translation>Analytics</translation>
    </message>
    <message id="Profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="SCREEN TIME TODAY">
        <source>SCREEN TIME TODAY</source>
        <translation>SCREEN TIME TODAY</translation>
    </message>
    <message id="Device Details">
        <source>Device Details</source>
        <translation>Device Details</translation>
    </message>
    <message id="Emergency Code">
        <source>Emergency Code</source>
        <translation>Emergency Code</translation>
    </message>
    <message id="Add Habits">
        <source>Add Habits</source>
        <translation>Add Habits</translation>
    </message>
    <message id="Habit Report">
        <source>Habit Report</source>
        <translation>Habit Report</translation>
    </message>
    <message id="Tevrin">
        <source>Tevrin</source>
        <translation>Tevrin</translation>
    </message>
    <message id="Referral Program">
        <source>Referral Program</source>
        <translation>Referral Program</translation>
    </message>
    <message id="Uninstall Protection">
        <source>Uninstall Protection</source>
        <translation>Uninstall Protection</translation>
    </message>
    <message id="Time Limits">
        <source>Time Limits</source>
        <translation>Time Limits</translation>
    </message>
</context>
</TS>
