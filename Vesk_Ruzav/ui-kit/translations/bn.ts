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
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>ব্রাউজারে সাইন-ইন বাতিল হয়েছে বা খুব বেশি সময় লেগেছে।</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav আপনার ওয়েব ব্রাউজার খুলতে পারেনি।</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>ব্রাউজার কোনো বৈধ সাইন-ইন ছাড়াই ফিরে এসেছে। আবার চেষ্টা করুন।</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav অ্যাকাউন্ট পরিষেবায় পৌঁছাতে পারেনি। আপনার ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন।</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>অ্যাকাউন্ট পরিষেবা উত্তর দিতে খুব বেশি সময় নিয়েছে। আবার চেষ্টা করুন।</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>অ্যাকাউন্ট পরিষেবায় সমস্যা হচ্ছে। পরে আবার চেষ্টা করুন।</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>অ্যাকাউন্ট পরিষেবা এই সাইন-ইন গ্রহণ করেনি। আবার সাইন ইন করুন।</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>অনেক বেশি সাইন-ইন চেষ্টা। একটু অপেক্ষা করে আবার চেষ্টা করুন।</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>অ্যাকাউন্ট পরিষেবা এমন একটি উত্তর পাঠিয়েছে যা Vesk Redav পড়তে পারেনি।</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav এই কম্পিউটারে সাইন-ইন রাখতে পারেনি।</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>এই কম্পিউটারটি তার প্রতিষ্ঠান থেকে সরিয়ে দেওয়া হয়েছে।</translation>
    </message>
</context>
</TS>
