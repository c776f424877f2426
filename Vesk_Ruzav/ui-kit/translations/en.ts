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
    <message id="Enter PIN Code">
        <source>Enter PIN Code</source>
        <translation>Enter PIN Code</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Okay">
        <source>Okay</source>
        <translation>Okay</translation>
    </message>
    <message id="Choose Protection Level">
        <source>Choose Protection Level</source>
        <translation>Choose Protection Level</translation>
    </message>
    <message id="Protection Features">
        <source>Protection Features</source>
        <translation>Protection Features</translation>
    </message>
    <message id="Recommendation">
        <source>Recommendation</source>
        <translation>Recommendation</translation>
    </message>
    <message id="Safe Internet Activated!">
        <source>Safe Internet Activated!</source>
        <translation>Safe Internet Activated!</translation>
    </message>
    <message id="Congratulations! Your device is now protected by Vesk Redav">
        <source>Congratulations! Your device is now protected by Vesk Redav</source>
        <translation>Congratulations! Your device is now protected by Vesk Redav</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="No Protection">
        <source>No Protection</source>
        <translation>No Protection</translation>
    </message>
    <message id="Strong Protection">
        <source>Strong Protection</source>
        <translation>Strong Protection</translation>
    </message>
    <message id="Moderate Protection">
        <source>Moderate Protection</source>
        <translation>Moderate Protection</translation>
    </message>
    <message id="Weak Protection">
        <source>Weak Protection</source>
        <translation>Weak Protection</translation>
    </message>
    <message id="Exposed to all the harm of online">
        <source>Exposed to all the harm of online</source>
        <translation>Exposed to all the harm of online</translation>
    </message>
    <message id="Harmful site + Youtube + search">
        <source>Harmful site + Youtube + search</source>
        <translation>Harmful site + Youtube + search</translation>
    </message>
    <message id="Harmful site + search">
        <source>Harmful site + search</source>
        <translation>Harmful site + search</translation>
    </message>
    <message id="Harmful sites only">
        <source>Harmful sites only</source>
        <translation>Harmful sites only</translation>
    </message>
    <message id="Your device will use the default DNS from your internet provider, which typically doesn't filter harmful content">
        <source>Your device will use the default DNS from your internet provider, which typically doesn't filter harmful content</source>
        <translation>Your device will use the default DNS from your internet provider, which typically doesn't filter harmful content</translation>
    </message>
    <message id="Harmful Websites Blocked">
        <source>Harmful Websites Blocked</source>
        <translation>Harmful Websites Blocked</translation>
    </message>
    <message id="Advanced protection against malware, phishing and explicit content websites">
        <source>Advanced protection against malware, phishing and explicit content websites</source>
        <translation>Advanced protection against malware, phishing and explicit content websites</translation>
    </message>
    <message id="Ad Blocking">
        <source>Ad Blocking</source>
        <translation>Ad Blocking</translation>
    </message>
    <message id="Comprehensive ad blocking for a cleaner browsing experience">
        <source>Comprehensive ad blocking for a cleaner browsing experience</source>
        <translation>Comprehensive ad blocking for a cleaner browsing experience</translation>
    </message>
    <message id="Safe Search">
        <source>Safe Search</source>
        <translation>Safe Search</translation>
    </message>
    <message id="Enforces safe search on major search engines to filter explicit content">
        <source>Enforces safe search on major search engines to filter explicit content</source>
        <translation>Enforces safe search on major search engines to filter explicit content</translation>
    </message>
    <message id="Kid-friendly Youtube">
        <source>Kid-friendly Youtube</source>
        <translation>Kid-friendly Youtube</translation>
    </message>
    <message id="Restricts YouTube to more appropriate content for children">
        <source>Restricts YouTube to more appropriate content for children</source>
        <translation>Restricts YouTube to more appropriate content for children</translation>
    </message>
    <message id="Youtube Comments Hidden">
        <source>Youtube Comments Hidden</source>
        <translation>Youtube Comments Hidden</translation>
    </message>
    <message id="Prevents viewing of potentially inappropriate comments on YouTube">
        <source>Prevents viewing of potentially inappropriate comments on YouTube</source>
        <translation>Prevents viewing of potentially inappropriate comments on YouTube</translation>
    </message>
    <message id="We recommend enabling at least the Low protection level for basic safety online">
        <source>We recommend enabling at least the Low protection level for basic safety online</source>
        <translation>We recommend enabling at least the Low protection level for basic safety online</translation>
    </message>
    <message id="Strong protection is perfect for family devices and children's use">
        <source>Strong protection is perfect for family devices and children's use</source>
        <translation>Strong protection is perfect for family devices and children's use</translation>
    </message>
    <message id="This protection is ideal for most users. For maximum safety, consider Strong protection">
        <source>This protection is ideal for most users. For maximum safety, consider Strong protection</source>
        <translation>This protection is ideal for most users. For maximum safety, consider Strong protection</translation>
    </message>
    <message id="For families with children, consider upgrading to Medium or Strong protection">
        <source>For families with children, consider upgrading to Medium or Strong protection</source>
        <translation>For families with children, consider upgrading to Medium or Strong protection</translation>
    </message>
</context>
</TS>
