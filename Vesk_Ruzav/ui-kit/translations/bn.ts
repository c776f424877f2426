<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bn">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>স্বাগতম</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>অনলাইন ক্ষতির বিরুদ্ধে সুরক্ষা</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>আরও ভাষা</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>শুরু করুন</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>ভাষা নির্বাচন করুন</translation>
    </message>
</context>
</TS>
