<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>欢迎使用</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>抵御网络危害的护盾</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>更多语言</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>开始使用</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>选择语言</translation>
    </message>
</context>
</TS>
