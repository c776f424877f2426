<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name></name>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>ようこそ</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>オンラインの危険から身を守る</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>その他の言語</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>はじめる</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>言語を選択</translation>
    </message>
</context>
</TS>
