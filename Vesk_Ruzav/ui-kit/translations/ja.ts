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
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>ブラウザでのサインインがキャンセルされたか、時間がかかりすぎました。</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav はウェブブラウザを開けませんでした。</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>ブラウザが有効なサインインなしで戻ってきました。もう一度お試しください。</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav はアカウントサービスに接続できませんでした。インターネット接続を確認して、もう一度お試しください。</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>アカウントサービスの応答に時間がかかりすぎました。もう一度お試しください。</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>アカウントサービスで問題が発生しています。後でもう一度お試しください。</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>アカウントサービスはこのサインインを受け付けませんでした。もう一度サインインしてください。</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>サインインの試行回数が多すぎます。しばらく待ってから、もう一度お試しください。</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>アカウントサービスから Vesk Redav が読み取れない応答が届きました。</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav はこのコンピュータにサインインを保存できませんでした。</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>このコンピュータは組織から削除されました。</translation>
    </message>
</context>
</TS>
