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
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>浏览器中的登录已取消或耗时过长。</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav 无法打开你的网页浏览器。</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>浏览器返回时没有有效的登录。请重试。</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav 无法连接到账户服务。请检查你的互联网连接后重试。</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>账户服务响应时间过长。请重试。</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>账户服务出现问题。请稍后重试。</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>账户服务未接受此次登录。请重新登录。</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>登录尝试次数过多。请稍等片刻后重试。</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>账户服务发送了 Vesk Redav 无法读取的回复。</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav 无法在这台电脑上保存登录。</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>这台电脑已从其组织中移除。</translation>
    </message>
</context>
</TS>
