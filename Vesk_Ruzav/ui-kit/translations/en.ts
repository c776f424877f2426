<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Update available">
        <source>Update available</source>
        <translation>Update available</translation>
    </message>
    <message id="Checking for Updates…">
        <source>Checking for Updates…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message id="Looking for a newer version of Vesk Redav.">
        <source>Looking for a newer version of Vesk Redav.</source>
        <translation>Looking for a newer version of Vesk Redav.</translation>
    </message>
    <message id="Update found">
        <source>Update found</source>
        <translation>Update found</translation>
    </message>
    <message id="Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready.">
        <source>Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready.</source>
        <translation>Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready.</translation>
    </message>
    <message id="You're up to date">
        <source>You're up to date</source>
        <translation>You're up to date</translation>
    </message>
    <message id="You have the newest version of Vesk Redav.">
        <source>You have the newest version of Vesk Redav.</source>
        <translation>You have the newest version of Vesk Redav.</translation>
    </message>
    <message id="Update ready">
        <source>Update ready</source>
        <translation>Update ready</translation>
    </message>
    <message id="The update is installed when Vesk Redav quits.">
        <source>The update is installed when Vesk Redav quits.</source>
        <translation>The update is installed when Vesk Redav quits.</translation>
    </message>
    <message id="Update installed">
        <source>Update installed</source>
        <translation>Update installed</translation>
    </message>
    <message id="Vesk Redav restarts with the new version.">
        <source>Vesk Redav restarts with the new version.</source>
        <translation>Vesk Redav restarts with the new version.</translation>
    </message>
    <message id="Could not check for updates">
        <source>Could not check for updates</source>
        <translation>Could not check for updates</translation>
    </message>
    <message id="Could not install the update">
        <source>Could not install the update</source>
        <translation>Could not install the update</translation>
    </message>
    <message id="Another check or an update is already running. Try again in a moment.">
        <source>Another check or an update is already running. Try again in a moment.</source>
        <translation>Another check or an update is already running. Try again in a moment.</translation>
    </message>
    <message id="This copy does not run from an installed application, so it cannot update itself.">
        <source>This copy does not run from an installed application, so it cannot update itself.</source>
        <translation>This copy does not run from an installed application, so it cannot update itself.</translation>
    </message>
    <message id="The update server could not be reached. Check your internet connection and try again.">
        <source>The update server could not be reached. Check your internet connection and try again.</source>
        <translation>The update server could not be reached. Check your internet connection and try again.</translation>
    </message>
    <message id="The update server answered with an error. Try again later.">
        <source>The update server answered with an error. Try again later.</source>
        <translation>The update server answered with an error. Try again later.</translation>
    </message>
    <message id="The update server's answer could not be read.">
        <source>The update server's answer could not be read.</source>
        <translation>The update server's answer could not be read.</translation>
    </message>
    <message id="The update could not be downloaded.">
        <source>The update could not be downloaded.</source>
        <translation>The update could not be downloaded.</translation>
    </message>
    <message id="The update's signature does not check, so it was not installed.">
        <source>The update's signature does not check, so it was not installed.</source>
        <translation>The update's signature does not check, so it was not installed.</translation>
    </message>
    <message id="The downloaded copy is not a valid newer version, so it was not installed.">
        <source>The downloaded copy is not a valid newer version, so it was not installed.</source>
        <translation>The downloaded copy is not a valid newer version, so it was not installed.</translation>
    </message>
    <message id="The application could not be replaced; this version keeps running.">
        <source>The application could not be replaced; this version keeps running.</source>
        <translation>The application could not be replaced; this version keeps running.</translation>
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
    <message id="Keep this computer clean and focused: block distractions, filter the web and take mindful pauses.">
        <source>Keep this computer clean and focused: block distractions, filter the web and take mindful pauses.</source>
        <translation>Keep this computer clean and focused: block distractions, filter the web and take mindful pauses.</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Get Started</translation>
    </message>
    <message id="Grant Accessibility Access">
        <source>Grant Accessibility Access</source>
        <translation>Grant Accessibility Access</translation>
    </message>
    <message id="To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.">
        <source>To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.</source>
        <translation>To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.</translation>
    </message>
    <message id="Open Settings">
        <source>Open Settings</source>
        <translation>Open Settings</translation>
    </message>
    <message id="Family protected">
        <source>Family protected</source>
        <translation>Family protected</translation>
    </message>
    <message id="Managed device">
        <source>Managed device</source>
        <translation>Managed device</translation>
    </message>
    <message id="A parent chooses what's blocked here.">
        <source>A parent chooses what's blocked here.</source>
        <translation>A parent chooses what's blocked here.</translation>
    </message>
    <message id="An administrator chooses what's blocked here.">
        <source>An administrator chooses what's blocked here.</source>
        <translation>An administrator chooses what's blocked here.</translation>
    </message>
    <message id="Managed by a parent">
        <source>Managed by a parent</source>
        <translation>Managed by a parent</translation>
    </message>
    <message id="Managed by an organisation">
        <source>Managed by an organisation</source>
        <translation>Managed by an organisation</translation>
    </message>
    <message id="Managed by %1">
        <source>Managed by %1</source>
        <translation>Managed by %1</translation>
    </message>
    <message id="Parent mode">
        <source>Parent mode</source>
        <translation>Parent mode</translation>
    </message>
    <message id="Lock now">
        <source>Lock now</source>
        <translation>Lock now</translation>
    </message>
    <message id="Reconnect to parent">
        <source>Reconnect to parent</source>
        <translation>Reconnect to parent</translation>
    </message>
    <message id="Parent: enter the lock PIN">
        <source>Parent: enter the lock PIN</source>
        <translation>Parent: enter the lock PIN</translation>
    </message>
    <message id="Unlocking lets you change this computer's settings for 15 minutes.">
        <source>Unlocking lets you change this computer's settings for 15 minutes.</source>
        <translation>Unlocking lets you change this computer's settings for 15 minutes.</translation>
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
    <message id="This computer is managed by an organisation: its data cannot be erased here.">
        <source>This computer is managed by an organisation: its data cannot be erased here.</source>
        <translation>This computer is managed by an organisation: its data cannot be erased here.</translation>
    </message>
    <message id="A parent must unlock this computer first.">
        <source>A parent must unlock this computer first.</source>
        <translation>A parent must unlock this computer first.</translation>
    </message>
    <message id="Switch uninstall protection off first.">
        <source>Switch uninstall protection off first.</source>
        <translation>Switch uninstall protection off first.</translation>
    </message>
    <message id="The data is being erased.">
        <source>The data is being erased.</source>
        <translation>The data is being erased.</translation>
    </message>
    <message id="Vesk Redav %@ is ready to install.">
        <source>Vesk Redav %@ is ready to install.</source>
        <translation>Vesk Redav %@ is ready to install.</translation>
    </message>
    <message id="Add PIN Code">
        <source>Add PIN Code</source>
        <translation>Add PIN Code</translation>
    </message>
    <message id="Confirm PIN Code">
        <source>Confirm PIN Code</source>
        <translation>Confirm PIN Code</translation>
    </message>
    <message id="Remove PIN Code">
        <source>Remove PIN Code</source>
        <translation>Remove PIN Code</translation>
    </message>
    <message id="Emergency code">
        <source>Emergency code</source>
        <translation>Emergency code</translation>
    </message>
    <message id="PINs don't match">
        <source>PINs don't match</source>
        <translation>PINs don't match</translation>
    </message>
    <message id="Enter code">
        <source>Enter code</source>
        <translation>Enter code</translation>
    </message>
    <message id="Contact the support team to get your emergency code">
        <source>Contact the support team to get your emergency code</source>
        <translation>Contact the support team to get your emergency code</translation>
    </message>
    <message id="Unlock">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.">
        <source>Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.</source>
        <translation>Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.</translation>
    </message>
    <message id="Too many attempts. Try again later.">
        <source>Too many attempts. Try again later.</source>
        <translation>Too many attempts. Try again later.</translation>
    </message>
    <message id="Pin Code">
        <source>Pin Code</source>
        <translation>Pin Code</translation>
    </message>
    <message id="Require a PIN to access Vesk Redav and change settings">
        <source>Require a PIN to access Vesk Redav and change settings</source>
        <translation>Require a PIN to access Vesk Redav and change settings</translation>
    </message>
    <message id="This code has expired">
        <source>This code has expired</source>
        <translation>This code has expired</translation>
    </message>
    <message id="Invalid code">
        <source>Invalid code</source>
        <translation>Invalid code</translation>
    </message>
    <message id="This code has already been used">
        <source>This code has already been used</source>
        <translation>This code has already been used</translation>
    </message>
    <message id="Share this code with your child to temporarily bypass protection">
        <source>Share this code with your child to temporarily bypass protection</source>
        <translation>Share this code with your child to temporarily bypass protection</translation>
    </message>
    <message id="Copied!">
        <source>Copied!</source>
        <translation>Copied!</translation>
    </message>
    <message id="Copy Code">
        <source>Copy Code</source>
        <translation>Copy Code</translation>
    </message>
    <message id="Valid for %@">
        <source>Valid for %@</source>
        <translation>Valid for %@</translation>
    </message>
    <message id="Expires: %@">
        <source>Expires: %@</source>
        <translation>Expires: %@</translation>
    </message>
    <message id="This code will allow your child to bypass protection for the specified duration. Only share it when necessary.">
        <source>This code will allow your child to bypass protection for the specified duration. Only share it when necessary.</source>
        <translation>This code will allow your child to bypass protection for the specified duration. Only share it when necessary.</translation>
    </message>
    <message id="Done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="Remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="%lld.">
        <source>%lld.</source>
        <translation>%lld.</translation>
    </message>
    <message id="Emergency Access System">
        <source>Emergency Access System</source>
        <translation>Emergency Access System</translation>
    </message>
    <message id="Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.">
        <source>Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.</source>
        <translation>Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.</translation>
    </message>
    <message id="Select Duration">
        <source>Select Duration</source>
        <translation>Select Duration</translation>
    </message>
    <message id="Code will be valid for this duration">
        <source>Code will be valid for this duration</source>
        <translation>Code will be valid for this duration</translation>
    </message>
    <message id="%lld min">
        <source>%lld min</source>
        <translation>%lld min</translation>
    </message>
    <message id="6 hours">
        <source>6 hours</source>
        <translation>6 hours</translation>
    </message>
    <message id="Generate Emergency Code">
        <source>Generate Emergency Code</source>
        <translation>Generate Emergency Code</translation>
    </message>
    <message id="Active Codes">
        <source>Active Codes</source>
        <translation>Active Codes</translation>
    </message>
    <message id="%lld/%lld">
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message id="How It Works">
        <source>How It Works</source>
        <translation>How It Works</translation>
    </message>
    <message id="Code Generated!">
        <source>Code Generated!</source>
        <translation>Code Generated!</translation>
    </message>
    <message id="Share this code with your child">
        <source>Share this code with your child</source>
        <translation>Share this code with your child</translation>
    </message>
    <message id="Vesk Redav quits in">
        <source>Vesk Redav quits in</source>
        <translation>Vesk Redav quits in</translation>
    </message>
    <message id="Keep protection on">
        <source>Keep protection on</source>
        <translation>Keep protection on</translation>
    </message>
    <message id="Quit Vesk Redav in 5 minutes?">
        <source>Quit Vesk Redav in 5 minutes?</source>
        <translation>Quit Vesk Redav in 5 minutes?</translation>
    </message>
    <message id="Blocking stays on for the next 5 minutes, then the app quits itself. Protection stays off until you open Vesk Redav again. You can do this once a day.">
        <source>Blocking stays on for the next 5 minutes, then the app quits itself. Protection stays off until you open Vesk Redav again. You can do this once a day.</source>
        <translation>Blocking stays on for the next 5 minutes, then the app quits itself. Protection stays off until you open Vesk Redav again. You can do this once a day.</translation>
    </message>
    <message id="Start 5-minute timer">
        <source>Start 5-minute timer</source>
        <translation>Start 5-minute timer</translation>
    </message>
    <message id="You've already used emergency quit today">
        <source>You've already used emergency quit today</source>
        <translation>You've already used emergency quit today</translation>
    </message>
    <message id="You can quit again after ">
        <source>You can quit again after </source>
        <translation>You can quit again after </translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="Emergency Pass">
        <source>Emergency Pass</source>
        <translation>Emergency Pass</translation>
    </message>
    <message id="Pause blocking for one hour in a real emergency">
        <source>Pause blocking for one hour in a real emergency</source>
        <translation>Pause blocking for one hour in a real emergency</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message id="Used">
        <source>Used</source>
        <translation>Used</translation>
    </message>
    <message id="Blocking stops for one hour — apps, websites, limits and Strict Mode.">
        <source>Blocking stops for one hour — apps, websites, limits and Strict Mode.</source>
        <translation>Blocking stops for one hour — apps, websites, limits and Strict Mode.</translation>
    </message>
    <message id="Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.">
        <source>Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.</source>
        <translation>Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.</translation>
    </message>
    <message id="Any instant block ends for good, and today&apos;s scheduled blocks stop until tomorrow.">
        <source>Any instant block ends for good, and today's scheduled blocks stop until tomorrow.</source>
        <translation>Any instant block ends for good, and today's scheduled blocks stop until tomorrow.</translation>
    </message>
    <message id="Blocking is paused. It comes back automatically.">
        <source>Blocking is paused. It comes back automatically.</source>
        <translation>Blocking is paused. It comes back automatically.</translation>
    </message>
    <message id="Blocking comes back in under a minute.">
        <source>Blocking comes back in under a minute.</source>
        <translation>Blocking comes back in under a minute.</translation>
    </message>
    <message id="Hold to pause blocking for 1 hour">
        <source>Hold to pause blocking for 1 hour</source>
        <translation>Hold to pause blocking for 1 hour</translation>
    </message>
    <message id="Keep holding…">
        <source>Keep holding…</source>
        <translation>Keep holding…</translation>
    </message>
    <message id="This is your one pass this week.">
        <source>This is your one pass this week.</source>
        <translation>This is your one pass this week.</translation>
    </message>
    <message id="Nothing is being blocked right now, so there is nothing to pause.">
        <source>Nothing is being blocked right now, so there is nothing to pause.</source>
        <translation>Nothing is being blocked right now, so there is nothing to pause.</translation>
    </message>
    <message id="Your weekly pass is used. The next one is available %1.">
        <source>Your weekly pass is used. The next one is available %1.</source>
        <translation>Your weekly pass is used. The next one is available %1.</translation>
    </message>
    <message id="Have a code from support?">
        <source>Have a code from support?</source>
        <translation>Have a code from support?</translation>
    </message>
    <message id="Use code">
        <source>Use code</source>
        <translation>Use code</translation>
    </message>
    <message id="This code was already used today">
        <source>This code was already used today</source>
        <translation>This code was already used today</translation>
    </message>
    <message id="A pass is already running">
        <source>A pass is already running</source>
        <translation>A pass is already running</translation>
    </message>
    <message id="After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.">
        <source>After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.</source>
        <translation>After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.</translation>
    </message>
    <message id="Cooldown in progress">
        <source>Cooldown in progress</source>
        <translation>Cooldown in progress</translation>
    </message>
    <message id="Disabling — %1">
        <source>Disabling — %1</source>
        <translation>Disabling — %1</translation>
    </message>
    <message id="Start the 24-hour cooldown">
        <source>Start the 24-hour cooldown</source>
        <translation>Start the 24-hour cooldown</translation>
    </message>
    <message id="Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.">
        <source>Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.</source>
        <translation>Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.</translation>
    </message>
    <message id="Uninstall Protection is still on. After the cooldown ends, you can complete the disable.">
        <source>Uninstall Protection is still on. After the cooldown ends, you can complete the disable.</source>
        <translation>Uninstall Protection is still on. After the cooldown ends, you can complete the disable.</translation>
    </message>
    <message id="🧪 Skip cooldown">
        <source>🧪 Skip cooldown</source>
        <translation>🧪 Skip cooldown</translation>
    </message>
    <message id="Stop Vesk Redav being deleted">
        <source>Stop Vesk Redav being deleted</source>
        <translation>Stop Vesk Redav being deleted</translation>
    </message>
    <message id="Vesk Redav can't be deleted">
        <source>Vesk Redav can't be deleted</source>
        <translation>Vesk Redav can't be deleted</translation>
    </message>
    <message id="Tap to confirm">
        <source>Tap to confirm</source>
        <translation>Tap to confirm</translation>
    </message>
    <message id="Needs approval to start at login">
        <source>Needs approval to start at login</source>
        <translation>Needs approval to start at login</translation>
    </message>
    <message id="Allow Vesk Redav to start at login in your desktop&apos;s settings › Startup Applications.">
        <source>Allow Vesk Redav to start at login in your desktop&apos;s settings › Startup Applications.</source>
        <translation>Allow Vesk Redav to start at login in your desktop&apos;s settings › Startup Applications.</translation>
    </message>
    <message id="Not active — tap to fix">
        <source>Not active — tap to fix</source>
        <translation>Not active — tap to fix</translation>
    </message>
    <message id="Set by your organisation">
        <source>Set by your organisation</source>
        <translation>Set by your organisation</translation>
    </message>
    <message id="Action">
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message id="Pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="Fix">
        <source>Fix</source>
        <translation>Fix</translation>
    </message>
    <message id="Turn on Uninstall Protection?">
        <source>Turn on Uninstall Protection?</source>
        <translation>Turn on Uninstall Protection?</translation>
    </message>
    <message id="Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim.">
        <source>Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim.</source>
        <translation>Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim.</translation>
    </message>
    <message id="Turn On">
        <source>Turn On</source>
        <translation>Turn On</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Couldn't Turn On">
        <source>Couldn't Turn On</source>
        <translation>Couldn't Turn On</translation>
    </message>
    <message id="Turn off Uninstall Protection?">
        <source>Turn off Uninstall Protection?</source>
        <translation>Turn off Uninstall Protection?</translation>
    </message>
    <message id="Your child will be able to delete Vesk Redav from this computer.">
        <source>Your child will be able to delete Vesk Redav from this computer.</source>
        <translation>Your child will be able to delete Vesk Redav from this computer.</translation>
    </message>
    <message id="Turn Off">
        <source>Turn Off</source>
        <translation>Turn Off</translation>
    </message>
    <message id="Start cooldown">
        <source>Start cooldown</source>
        <translation>Start cooldown</translation>
    </message>
    <message id="I want protection again">
        <source>I want protection again</source>
        <translation>I want protection again</translation>
    </message>
    <message id="Not required by your organisation">
        <source>Not required by your organisation</source>
        <translation>Not required by your organisation</translation>
    </message>
    <message id="Cooldown complete">
        <source>Cooldown complete</source>
        <translation>Cooldown complete</translation>
    </message>
    <message id="Confirm Disable">
        <source>Confirm Disable</source>
        <translation>Confirm Disable</translation>
    </message>
    <message id="Use an emergency code">
        <source>Use an emergency code</source>
        <translation>Use an emergency code</translation>
    </message>
    <message id="Move Vesk Redav to the Applications folder to turn on uninstall protection.">
        <source>Move Vesk Redav to the Applications folder to turn on uninstall protection.</source>
        <translation>Move Vesk Redav to the Applications folder to turn on uninstall protection.</translation>
    </message>
    <message id="Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.">
        <source>Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.</source>
        <translation>Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.</translation>
    </message>
    <message id="Couldn't save uninstall protection. Try again.">
        <source>Couldn't save uninstall protection. Try again.</source>
        <translation>Couldn't save uninstall protection. Try again.</translation>
    </message>
    <message id="Breathe in">
        <source>Breathe in</source>
        <translation>Breathe in</translation>
    </message>
    <message id="Breathe out">
        <source>Breathe out</source>
        <translation>Breathe out</translation>
    </message>
    <message id="Attempts to open %@ within 24 hours.">
        <source>Attempts to open %@ within 24 hours.</source>
        <translation>Attempts to open %@ within 24 hours.</translation>
    </message>
    <message id="Wait for %llds">
        <source>Wait for %llds</source>
        <translation>Wait for %llds</translation>
    </message>
    <message id="I don&apos;t want to open %@">
        <source>I don&apos;t want to open %@</source>
        <translation>I don&apos;t want to open %@</translation>
    </message>
    <message id="Continue to %@">
        <source>Continue to %@</source>
        <translation>Continue to %@</translation>
    </message>
    <message id="%lldd">
        <source>%lldd</source>
        <translation>%lldd</translation>
    </message>
    <message id="%llds">
        <source>%llds</source>
        <translation>%llds</translation>
    </message>
    <message id="%lldh">
        <source>%lldh</source>
        <translation>%lldh</translation>
    </message>
    <message id="None selected">
        <source>None selected</source>
        <translation>None selected</translation>
    </message>
    <message id="Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="Focus Session">
        <source>Focus Session</source>
        <translation>Focus Session</translation>
    </message>
    <message id="Instant Block">
        <source>Instant Block</source>
        <translation>Instant Block</translation>
    </message>
    <message id="Always Block">
        <source>Always Block</source>
        <translation>Always Block</translation>
    </message>
    <message id="hours">
        <source>hours</source>
        <translation>hours</translation>
    </message>
    <message id="minutes">
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message id="Repeat on">
        <source>Repeat on</source>
        <translation>Repeat on</translation>
    </message>
    <message id="Every day">
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message id="Weekdays">
        <source>Weekdays</source>
        <translation>Weekdays</translation>
    </message>
    <message id="Weekends">
        <source>Weekends</source>
        <translation>Weekends</translation>
    </message>
    <message id="Select at least one day">
        <source>Select at least one day</source>
        <translation>Select at least one day</translation>
    </message>
    <message id="Strict Mode">
        <source>Strict Mode</source>
        <translation>Strict Mode</translation>
    </message>
    <message id="%lldm">
        <source>%lldm</source>
        <translation>%lldm</translation>
    </message>
    <message id="Time saved with %@">
        <source>Time saved with %@</source>
        <translation>Time saved with %@</translation>
    </message>
    <message id="Remove %@?">
        <source>Remove %@?</source>
        <translation>Remove %@?</translation>
    </message>
    <message id="This clears the figures for %@, takes it off your list, and stops pausing it.">
        <source>This clears the figures for %@, takes it off your list, and stops pausing it.</source>
        <translation>This clears the figures for %@, takes it off your list, and stops pausing it.</translation>
    </message>
    <message id="Pause Before Opening">
        <source>Pause Before Opening</source>
        <translation>Pause Before Opening</translation>
    </message>
    <message id="How it works">
        <source>How it works</source>
        <translation>How it works</translation>
    </message>
    <message id="Summary">
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message id="This Month">
        <source>This Month</source>
        <translation>This Month</translation>
    </message>
    <message id="Last Month">
        <source>Last Month</source>
        <translation>Last Month</translation>
    </message>
    <message id="This Week">
        <source>This Week</source>
        <translation>This Week</translation>
    </message>
    <message id="Last Week">
        <source>Last Week</source>
        <translation>Last Week</translation>
    </message>
    <message id="Today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="let go">
        <source>let go</source>
        <translation>let go</translation>
    </message>
    <message id="Calm day">
        <source>Calm day</source>
        <translation>Calm day</translation>
    </message>
    <message id="%lld of %lld">
        <source>%lld of %lld</source>
        <translation>%lld of %lld</translation>
    </message>
    <message id="All time">
        <source>All time</source>
        <translation>All time</translation>
    </message>
    <message id="Prevented">
        <source>Prevented</source>
        <translation>Prevented</translation>
    </message>
    <message id="Time saved">
        <source>Time saved</source>
        <translation>Time saved</translation>
    </message>
    <message id="Pause again after">
        <source>Pause again after</source>
        <translation>Pause again after</translation>
    </message>
    <message id="How soon a guarded app can interrupt you again once you continue to it.">
        <source>How soon a guarded app can interrupt you again once you continue to it.</source>
        <translation>How soon a guarded app can interrupt you again once you continue to it.</translation>
    </message>
    <message id="Apps">
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message id="Add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="Got it">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message id="Choose the apps to pause">
        <source>Choose the apps to pause</source>
        <translation>Choose the apps to pause</translation>
    </message>
    <message id="Choose the websites to pause">
        <source>Choose the websites to pause</source>
        <translation>Choose the websites to pause</translation>
    </message>
    <message id="Vesk Redav takes over for a short breath each time you open one of these.">
        <source>Vesk Redav takes over for a short breath each time you open one of these.</source>
        <translation>Vesk Redav takes over for a short breath each time you open one of these.</translation>
    </message>
    <message id="Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.">
        <source>Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.</source>
        <translation>Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.</translation>
    </message>
    <message id="Websites">
        <source>Websites</source>
        <translation>Websites</translation>
    </message>
    <message id="Search apps">
        <source>Search apps</source>
        <translation>Search apps</translation>
    </message>
    <message id="Website, e.g. ">
        <source>Website, e.g. </source>
        <translation>Website, e.g. </translation>
    </message>
    <message id="No websites yet.">
        <source>No websites yet.</source>
        <translation>No websites yet.</translation>
    </message>
    <message id="There are no apps to choose from.">
        <source>There are no apps to choose from.</source>
        <translation>There are no apps to choose from.</translation>
    </message>
    <message id="No app matches your search.">
        <source>No app matches your search.</source>
        <translation>No app matches your search.</translation>
    </message>
    <message id="Couldn't reach Vesk ID. Try again.">
        <source>Couldn't reach Vesk ID. Try again.</source>
        <translation>Couldn't reach Vesk ID. Try again.</translation>
    </message>
    <message id="New">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="calm">
        <source>calm</source>
        <translation>calm</translation>
    </message>
    <message id="steady">
        <source>steady</source>
        <translation>steady</translation>
    </message>
    <message id="building">
        <source>building</source>
        <translation>building</translation>
    </message>
    <message id="%1 apps · breathe first">
        <source>%1 apps · breathe first</source>
        <translation>%1 apps · breathe first</translation>
    </message>
    <message id="One breath before you scroll">
        <source>One breath before you scroll</source>
        <translation>One breath before you scroll</translation>
    </message>
    <message id="Set up">
        <source>Set up</source>
        <translation>Set up</translation>
    </message>
    <message id="nothing pulled at you">
        <source>nothing pulled at you</source>
        <translation>nothing pulled at you</translation>
    </message>
    <message id="%1 let go today">
        <source>%1 let go today</source>
        <translation>%1 let go today</translation>
    </message>
    <message id="Immediately">
        <source>Immediately</source>
        <translation>Immediately</translation>
    </message>
    <message id="30 seconds">
        <source>30 seconds</source>
        <translation>30 seconds</translation>
    </message>
    <message id="1 minute">
        <source>1 minute</source>
        <translation>1 minute</translation>
    </message>
    <message id="5 minutes">
        <source>5 minutes</source>
        <translation>5 minutes</translation>
    </message>
    <message id="15 minutes">
        <source>15 minutes</source>
        <translation>15 minutes</translation>
    </message>
    <message id="Add an app to guard. Vesk Redav will pause it before it opens.">
        <source>Add an app to guard. Vesk Redav will pause it before it opens.</source>
        <translation>Add an app to guard. Vesk Redav will pause it before it opens.</translation>
    </message>
    <message id="Time each app has given back to you.">
        <source>Time each app has given back to you.</source>
        <translation>Time each app has given back to you.</translation>
    </message>
    <message id="Breathes for %@">
        <source>Breathes for %@</source>
        <translation>Breathes for %@</translation>
    </message>
    <message id="Pauses again after %@">
        <source>Pauses again after %@</source>
        <translation>Pauses again after %@</translation>
    </message>
    <message id="Opens today: %lld of %lld">
        <source>Opens today: %lld of %lld</source>
        <translation>Opens today: %lld of %lld</translation>
    </message>
    <message id="You reach for a distracting app">
        <source>You reach for a distracting app</source>
        <translation>You reach for a distracting app</translation>
    </message>
    <message id="Instagram, TikTok, YouTube — whichever ones you choose to guard.">
        <source>Instagram, TikTok, YouTube — whichever ones you choose to guard.</source>
        <translation>Instagram, TikTok, YouTube — whichever ones you choose to guard.</translation>
    </message>
    <message id="Vesk Redav steps in first">
        <source>Vesk Redav steps in first</source>
        <translation>Vesk Redav steps in first</translation>
    </message>
    <message id="The app waits while you take one slow, deliberate breath.">
        <source>The app waits while you take one slow, deliberate breath.</source>
        <translation>The app waits while you take one slow, deliberate breath.</translation>
    </message>
    <message id="Then you decide">
        <source>Then you decide</source>
        <translation>Then you decide</translation>
    </message>
    <message id="Continue if you meant to. Back out if it was only habit — and we count the time you kept.">
        <source>Continue if you meant to. Back out if it was only habit — and we count the time you kept.</source>
        <translation>Continue if you meant to. Back out if it was only habit — and we count the time you kept.</translation>
    </message>
    <message id="Prevented attempts">
        <source>Prevented attempts</source>
        <translation>Prevented attempts</translation>
    </message>
    <message id="Last 24 hours">
        <source>Last 24 hours</source>
        <translation>Last 24 hours</translation>
    </message>
    <message id="How many times you reached for a guarded app in the last 24 hours, then decided not to continue.">
        <source>How many times you reached for a guarded app in the last 24 hours, then decided not to continue.</source>
        <translation>How many times you reached for a guarded app in the last 24 hours, then decided not to continue.</translation>
    </message>
    <message id="Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and take the breath.">
        <source>Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and take the breath.</source>
        <translation>Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and take the breath.</translation>
    </message>
    <message id="Every app you back out of gives you time back. Here is what that has added up to so far.">
        <source>Every app you back out of gives you time back. Here is what that has added up to so far.</source>
        <translation>Every app you back out of gives you time back. Here is what that has added up to so far.</translation>
    </message>
    <message id="Preventions">
        <source>Preventions</source>
        <translation>Preventions</translation>
    </message>
    <message id="Times you reached for it">
        <source>Times you reached for it</source>
        <translation>Times you reached for it</translation>
    </message>
    <message id="Times you walked away">
        <source>Times you walked away</source>
        <translation>Times you walked away</translation>
    </message>
    <message id="Credited per prevention">
        <source>Credited per prevention</source>
        <translation>Credited per prevention</translation>
    </message>
    <message id="Remove from list">
        <source>Remove from list</source>
        <translation>Remove from list</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Session Locked">
        <source>Session Locked</source>
        <translation>Session Locked</translation>
    </message>
    <message id="This session is in Strict Mode. It can't be stopped or edited.">
        <source>This session is in Strict Mode. It can't be stopped or edited.</source>
        <translation>This session is in Strict Mode. It can't be stopped or edited.</translation>
    </message>
    <message id="Name this block">
        <source>Name this block</source>
        <translation>Name this block</translation>
    </message>
    <message id="When should it block?">
        <source>When should it block?</source>
        <translation>When should it block?</translation>
    </message>
    <message id="How long?">
        <source>How long?</source>
        <translation>How long?</translation>
    </message>
    <message id="Ends at %@">
        <source>Ends at %@</source>
        <translation>Ends at %@</translation>
    </message>
    <message id="Ends next day">
        <source>Ends next day</source>
        <translation>Ends next day</translation>
    </message>
    <message id="This block is in Strict Mode and can&apos;t be edited.">
        <source>This block is in Strict Mode and can't be edited.</source>
        <translation>This block is in Strict Mode and can't be edited.</translation>
    </message>
    <message id="Select Websites">
        <source>Select Websites</source>
        <translation>Select Websites</translation>
    </message>
    <message id="example.com">
        <source>example.com</source>
        <translation>example.com</translation>
    </message>
    <message id="At all times, until you turn it off">
        <source>At all times, until you turn it off</source>
        <translation>At all times, until you turn it off</translation>
    </message>
    <message id="This session can&apos;t be stopped once it starts">
        <source>This session can't be stopped once it starts</source>
        <translation>This session can't be stopped once it starts</translation>
    </message>
    <message id="Once saved, this schedule can&apos;t be edited or deleted">
        <source>Once saved, this schedule can't be edited or deleted</source>
        <translation>Once saved, this schedule can't be edited or deleted</translation>
    </message>
    <message id="Schedule Name">
        <source>Schedule Name</source>
        <translation>Schedule Name</translation>
    </message>
    <message id="e.g., Study, Work, Sleep">
        <source>e.g., Study, Work, Sleep</source>
        <translation>e.g., Study, Work, Sleep</translation>
    </message>
    <message id="Time Range">
        <source>Time Range</source>
        <translation>Time Range</translation>
    </message>
    <message id="From">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="To">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="Days">
        <source>Days</source>
        <translation>Days</translation>
    </message>
    <message id="All days">
        <source>All days</source>
        <translation>All days</translation>
    </message>
    <message id="Search apps...">
        <source>Search apps...</source>
        <translation>Search apps...</translation>
    </message>
    <message id="%@ selected">
        <source>%@ selected</source>
        <translation>%@ selected</translation>
    </message>
    <message id="No app selected">
        <source>No app selected</source>
        <translation>No app selected</translation>
    </message>
    <message id="No apps available">
        <source>No apps available</source>
        <translation>No apps available</translation>
    </message>
    <message id="No apps found">
        <source>No apps found</source>
        <translation>No apps found</translation>
    </message>
    <message id="Try a different search term">
        <source>Try a different search term</source>
        <translation>Try a different search term</translation>
    </message>
    <message id="Blocking Mode">
        <source>Blocking Mode</source>
        <translation>Blocking Mode</translation>
    </message>
    <message id="Duration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="Add Time Limit">
        <source>Add Time Limit</source>
        <translation>Add Time Limit</translation>
    </message>
    <message id="Daily limit">
        <source>Daily limit</source>
        <translation>Daily limit</translation>
    </message>
    <message id="Edit Time Limit">
        <source>Edit Time Limit</source>
        <translation>Edit Time Limit</translation>
    </message>
    <message id="Current limit: %@/day">
        <source>Current limit: %@/day</source>
        <translation>Current limit: %@/day</translation>
    </message>
    <message id="New daily limit">
        <source>New daily limit</source>
        <translation>New daily limit</translation>
    </message>
    <message id="Update Limit">
        <source>Update Limit</source>
        <translation>Update Limit</translation>
    </message>
    <message id="Remove Limit">
        <source>Remove Limit</source>
        <translation>Remove Limit</translation>
    </message>
    <message id="Remove limit for %@?">
        <source>Remove limit for %@?</source>
        <translation>Remove limit for %@?</translation>
    </message>
    <message id="%@ will no longer have a daily screen time limit.">
        <source>%@ will no longer have a daily screen time limit.</source>
        <translation>%@ will no longer have a daily screen time limit.</translation>
    </message>
    <message id="15 min">
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message id="30 min">
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message id="1 hour">
        <source>1 hour</source>
        <translation>1 hour</translation>
    </message>
    <message id="2 hours">
        <source>2 hours</source>
        <translation>2 hours</translation>
    </message>
    <message id="3 hours">
        <source>3 hours</source>
        <translation>3 hours</translation>
    </message>
    <message id="4 hours">
        <source>4 hours</source>
        <translation>4 hours</translation>
    </message>
    <message id="8 hours">
        <source>8 hours</source>
        <translation>8 hours</translation>
    </message>
    <message id="Set 15 min/day limit">
        <source>Set 15 min/day limit</source>
        <translation>Set 15 min/day limit</translation>
    </message>
    <message id="Set 30 min/day limit">
        <source>Set 30 min/day limit</source>
        <translation>Set 30 min/day limit</translation>
    </message>
    <message id="Set 1 hour/day limit">
        <source>Set 1 hour/day limit</source>
        <translation>Set 1 hour/day limit</translation>
    </message>
    <message id="Set 2 hours/day limit">
        <source>Set 2 hours/day limit</source>
        <translation>Set 2 hours/day limit</translation>
    </message>
    <message id="Set 3 hours/day limit">
        <source>Set 3 hours/day limit</source>
        <translation>Set 3 hours/day limit</translation>
    </message>
    <message id="Set 4 hours/day limit">
        <source>Set 4 hours/day limit</source>
        <translation>Set 4 hours/day limit</translation>
    </message>
    <message id="Set 6 hours/day limit">
        <source>Set 6 hours/day limit</source>
        <translation>Set 6 hours/day limit</translation>
    </message>
    <message id="Set 8 hours/day limit">
        <source>Set 8 hours/day limit</source>
        <translation>Set 8 hours/day limit</translation>
    </message>
    <message id="Starts %@">
        <source>Starts %@</source>
        <translation>Starts %@</translation>
    </message>
    <message id="Session ended">
        <source>Session ended</source>
        <translation>Session ended</translation>
    </message>
    <message id="Edit Session">
        <source>Edit Session</source>
        <translation>Edit Session</translation>
    </message>
    <message id="Stop Session">
        <source>Stop Session</source>
        <translation>Stop Session</translation>
    </message>
    <message id="Delete Block">
        <source>Delete Block</source>
        <translation>Delete Block</translation>
    </message>
    <message id="Delete Schedule">
        <source>Delete Schedule</source>
        <translation>Delete Schedule</translation>
    </message>
    <message id="This session is in Strict Mode. It can&apos;t be stopped or edited.">
        <source>This session is in Strict Mode. It can&apos;t be stopped or edited.</source>
        <translation>This session is in Strict Mode. It can&apos;t be stopped or edited.</translation>
    </message>
    <message id="Can&apos;t be stopped or edited">
        <source>Can&apos;t be stopped or edited</source>
        <translation>Can&apos;t be stopped or edited</translation>
    </message>
    <message id="The apps or websites in this block will be available again right away.">
        <source>The apps or websites in this block will be available again right away.</source>
        <translation>The apps or websites in this block will be available again right away.</translation>
    </message>
    <message id="Are you sure you want to delete the always block schedule?">
        <source>Are you sure you want to delete the always block schedule?</source>
        <translation>Are you sure you want to delete the always block schedule?</translation>
    </message>
    <message id="Are you sure you want to delete this schedule?">
        <source>Are you sure you want to delete this schedule?</source>
        <translation>Are you sure you want to delete this schedule?</translation>
    </message>
    <message id="Type any domain or website name">
        <source>Type any domain or website name</source>
        <translation>Type any domain or website name</translation>
    </message>
    <message id="Show websites">
        <source>Show websites</source>
        <translation>Show websites</translation>
    </message>
    <message id="Enter a domain, like example.com">
        <source>Enter a domain, like example.com</source>
        <translation>Enter a domain, like example.com</translation>
    </message>
    <message id="category.social">
        <source>category.social</source>
        <translation>Social Media</translation>
    </message>
    <message id="category.social.description">
        <source>category.social.description</source>
        <translation>Social networks, communities and chat</translation>
    </message>
    <message id="category.meta">
        <source>category.meta</source>
        <translation>Meta</translation>
    </message>
    <message id="category.meta.description">
        <source>category.meta.description</source>
        <translation>Facebook, Instagram, WhatsApp and more</translation>
    </message>
    <message id="category.messaging">
        <source>category.messaging</source>
        <translation>Messaging</translation>
    </message>
    <message id="category.messaging.description">
        <source>category.messaging.description</source>
        <translation>Chat apps and video calls</translation>
    </message>
    <message id="category.search_engines">
        <source>category.search_engines</source>
        <translation>Search Engines</translation>
    </message>
    <message id="category.search_engines.description">
        <source>category.search_engines.description</source>
        <translation>Web search and answer engines</translation>
    </message>
    <message id="category.news">
        <source>category.news</source>
        <translation>News</translation>
    </message>
    <message id="category.news.description">
        <source>category.news.description</source>
        <translation>News outlets and portals</translation>
    </message>
    <message id="category.politics">
        <source>category.politics</source>
        <translation>Politics</translation>
    </message>
    <message id="category.politics.description">
        <source>category.politics.description</source>
        <translation>Political news, polls and opinion</translation>
    </message>
    <message id="category.shopping">
        <source>category.shopping</source>
        <translation>Shopping</translation>
    </message>
    <message id="category.shopping.description">
        <source>category.shopping.description</source>
        <translation>Online stores and marketplaces</translation>
    </message>
    <message id="category.tv_video">
        <source>category.tv_video</source>
        <translation>TV &amp; Video</translation>
    </message>
    <message id="category.tv_video.description">
        <source>category.tv_video.description</source>
        <translation>Streaming and video sharing</translation>
    </message>
    <message id="category.sports">
        <source>category.sports</source>
        <translation>Sports</translation>
    </message>
    <message id="category.sports.description">
        <source>category.sports.description</source>
        <translation>Sports news, leagues and live scores</translation>
    </message>
    <message id="category.blogs">
        <source>category.blogs</source>
        <translation>Blogs</translation>
    </message>
    <message id="category.blogs.description">
        <source>category.blogs.description</source>
        <translation>Blogging platforms and tech blogs</translation>
    </message>
    <message id="category.food_delivery">
        <source>category.food_delivery</source>
        <translation>Food Delivery</translation>
    </message>
    <message id="category.food_delivery.description">
        <source>category.food_delivery.description</source>
        <translation>Food and grocery delivery</translation>
    </message>
    <message id="category.games">
        <source>category.games</source>
        <translation>Games</translation>
    </message>
    <message id="category.games.description">
        <source>category.games.description</source>
        <translation>Game stores, news and browser games</translation>
    </message>
    <message id="category.time_wasters">
        <source>category.time_wasters</source>
        <translation>Time Wasters</translation>
    </message>
    <message id="category.time_wasters.description">
        <source>category.time_wasters.description</source>
        <translation>Memes, trivia, reviews and listings</translation>
    </message>
    <message id="category.dating">
        <source>category.dating</source>
        <translation>Dating</translation>
    </message>
    <message id="category.dating.description">
        <source>category.dating.description</source>
        <translation>Dating and matchmaking sites</translation>
    </message>
    <message id="category.gambling">
        <source>category.gambling</source>
        <translation>Gambling</translation>
    </message>
    <message id="category.gambling.description">
        <source>category.gambling.description</source>
        <translation>Betting, casinos and poker</translation>
    </message>
    <message id="category.adult">
        <source>category.adult</source>
        <translation>Adult</translation>
    </message>
    <message id="category.adult.description">
        <source>category.adult.description</source>
        <translation>Adult content</translation>
    </message>
    <message id="(%@ limit)">
        <source>(%@ limit)</source>
        <translation>(%@ limit)</translation>
    </message>
    <message id="Blocked">
        <source>Blocked</source>
        <translation>Blocked</translation>
    </message>
    <message id="Monitoring">
        <source>Monitoring</source>
        <translation>Monitoring</translation>
    </message>
    <message id=" · %@">
        <source> · %@</source>
        <translation> · %@</translation>
    </message>
    <message id="Can&apos;t be edited or deleted">
        <source>Can't be edited or deleted</source>
        <translation>Can't be edited or deleted</translation>
    </message>
    <message id="Accessibility Access Required">
        <source>Accessibility Access Required</source>
        <translation>Accessibility Access Required</translation>
    </message>
    <message id="Accessibility access has not been granted. Analytics features won&apos;t work without this permission">
        <source>Accessibility access has not been granted. Analytics features won't work without this permission</source>
        <translation>Accessibility access has not been granted. Analytics features won't work without this permission</translation>
    </message>
    <message id="Checking permissions...">
        <source>Checking permissions...</source>
        <translation>Checking permissions...</translation>
    </message>
    <message id="Month">
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message id="Week">
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message id="Day">
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message id="Accessibility access has not been granted. App and website blocking features won&apos;t work without this permission">
        <source>Accessibility access has not been granted. App and website blocking features won't work without this permission</source>
        <translation>Accessibility access has not been granted. App and website blocking features won't work without this permission</translation>
    </message>
    <message id="Delete Time Limit">
        <source>Delete Time Limit</source>
        <translation>Delete Time Limit</translation>
    </message>
    <message id="Are you sure you want to delete this time limit?">
        <source>Are you sure you want to delete this time limit?</source>
        <translation>Are you sure you want to delete this time limit?</translation>
    </message>
    <message id="Limit Locked">
        <source>Limit Locked</source>
        <translation>Limit Locked</translation>
    </message>
    <message id="This limit is in Strict Mode and can&apos;t be edited or deleted.">
        <source>This limit is in Strict Mode and can't be edited or deleted.</source>
        <translation>This limit is in Strict Mode and can't be edited or deleted.</translation>
    </message>
    <message id="Name this limit">
        <source>Name this limit</source>
        <translation>Name this limit</translation>
    </message>
    <message id="What to limit">
        <source>What to limit</source>
        <translation>What to limit</translation>
    </message>
    <message id="Daily allowance">
        <source>Daily allowance</source>
        <translation>Daily allowance</translation>
    </message>
    <message id="a day · resets at midnight">
        <source>a day · resets at midnight</source>
        <translation>a day · resets at midnight</translation>
    </message>
    <message id="When time runs out">
        <source>When time runs out</source>
        <translation>When time runs out</translation>
    </message>
    <message id="Blocked for">
        <source>Blocked for</source>
        <translation>Blocked for</translation>
    </message>
    <message id="Less time">
        <source>Less time</source>
        <translation>Less time</translation>
    </message>
    <message id="More time">
        <source>More time</source>
        <translation>More time</translation>
    </message>
    <message id="This limit can&apos;t be edited or deleted once saved">
        <source>This limit can't be edited or deleted once saved</source>
        <translation>This limit can't be edited or deleted once saved</translation>
    </message>
    <message id="Daily Limit">
        <source>Daily Limit</source>
        <translation>Daily Limit</translation>
    </message>
    <message id="Always">
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message id="%lld active">
        <source>%lld active</source>
        <translation>%lld active</translation>
    </message>
    <message id="Only these websites open">
        <source>Only these websites open</source>
        <translation>Only these websites open</translation>
    </message>
    <message id="Every website blocked">
        <source>Every website blocked</source>
        <translation>Every website blocked</translation>
    </message>
    <message id="until %@">
        <source>until %@</source>
        <translation>until %@</translation>
    </message>
    <message id="Always Blocked">
        <source>Always Blocked</source>
        <translation>Always Blocked</translation>
    </message>
    <message id="Tomorrow">
        <source>Tomorrow</source>
        <translation>Tomorrow</translation>
    </message>
    <message id="Block specific websites">
        <source>Block specific websites</source>
        <translation>Block specific websites</translation>
    </message>
    <message id="Only the sites you choose are blocked. Everything else works as usual.">
        <source>Only the sites you choose are blocked. Everything else works as usual.</source>
        <translation>Only the sites you choose are blocked. Everything else works as usual.</translation>
    </message>
    <message id="Allow only specific websites">
        <source>Allow only specific websites</source>
        <translation>Allow only specific websites</translation>
    </message>
    <message id="Only the sites you choose will open. Every other site is blocked.">
        <source>Only the sites you choose will open. Every other site is blocked.</source>
        <translation>Only the sites you choose will open. Every other site is blocked.</translation>
    </message>
    <message id="Only whole sites can be blocked">
        <source>Only whole sites can be blocked</source>
        <translation>Only whole sites can be blocked</translation>
    </message>
    <message id="Or block a whole category">
        <source>Or block a whole category</source>
        <translation>Or block a whole category</translation>
    </message>
    <message id="Nothing blocked yet">
        <source>Nothing blocked yet</source>
        <translation>Nothing blocked yet</translation>
    </message>
    <message id="Add a website above or pick a category.">
        <source>Add a website above or pick a category.</source>
        <translation>Add a website above or pick a category.</translation>
    </message>
    <message id="Nothing allowed yet">
        <source>Nothing allowed yet</source>
        <translation>Nothing allowed yet</translation>
    </message>
    <message id="Add the websites you need. Everything else will be blocked.">
        <source>Add the websites you need. Everything else will be blocked.</source>
        <translation>Add the websites you need. Everything else will be blocked.</translation>
    </message>
    <message id="%lld websites blocked">
        <source>%lld websites blocked</source>
        <translation>%lld websites blocked</translation>
    </message>
    <message id="Everything else opens normally.">
        <source>Everything else opens normally.</source>
        <translation>Everything else opens normally.</translation>
    </message>
    <message id="Every website is blocked">
        <source>Every website is blocked</source>
        <translation>Every website is blocked</translation>
    </message>
    <message id="Add at least one website you need.">
        <source>Add at least one website you need.</source>
        <translation>Add at least one website you need.</translation>
    </message>
    <message id="Only %lld websites open">
        <source>Only %lld websites open</source>
        <translation>Only %lld websites open</translation>
    </message>
    <message id="Everything else is blocked.">
        <source>Everything else is blocked.</source>
        <translation>Everything else is blocked.</translation>
    </message>
    <message id="%lld websites">
        <source>%lld websites</source>
        <translation>%lld websites</translation>
    </message>
    <message id="%lld of %lld websites">
        <source>%lld of %lld websites</source>
        <translation>%lld of %lld websites</translation>
    </message>
    <message id="Tap to collapse">
        <source>Tap to collapse</source>
        <translation>Tap to collapse</translation>
    </message>
    <message id="Tap to expand">
        <source>Tap to expand</source>
        <translation>Tap to expand</translation>
    </message>
    <message id="Uncheck any site you still need.">
        <source>Uncheck any site you still need.</source>
        <translation>Uncheck any site you still need.</translation>
    </message>
    <message id="Clear all">
        <source>Clear all</source>
        <translation>Clear all</translation>
    </message>
    <message id="Block all %lld">
        <source>Block all %lld</source>
        <translation>Block all %lld</translation>
    </message>
    <message id="No Websites Selected">
        <source>No Websites Selected</source>
        <translation>No Websites Selected</translation>
    </message>
    <message id="App Blocking">
        <source>App Blocking</source>
        <translation>App Blocking</translation>
    </message>
    <message id="Website Blocking">
        <source>Website Blocking</source>
        <translation>Website Blocking</translation>
    </message>
    <message id="Block apps on this computer">
        <source>Block apps on this computer</source>
        <translation>Block apps on this computer</translation>
    </message>
    <message id="Block sites in your browsers">
        <source>Block sites in your browsers</source>
        <translation>Block sites in your browsers</translation>
    </message>
    <message id="Daily time budgets for apps and sites">
        <source>Daily time budgets for apps and sites</source>
        <translation>Daily time budgets for apps and sites</translation>
    </message>
    <message id="%lld blocks">
        <source>%lld blocks</source>
        <translation>%lld blocks</translation>
    </message>
    <message id="%lld limits">
        <source>%lld limits</source>
        <translation>%lld limits</translation>
    </message>
    <message id="Active now">
        <source>Active now</source>
        <translation>Active now</translation>
    </message>
    <message id="Nothing is blocked right now">
        <source>Nothing is blocked right now</source>
        <translation>Nothing is blocked right now</translation>
    </message>
    <message id="Not enforced">
        <source>Not enforced</source>
        <translation>Not enforced</translation>
    </message>
    <message id="Switched on, but not enforced: no account is signed in.">
        <source>Switched on, but not enforced: no account is signed in.</source>
        <translation>Switched on, but not enforced: no account is signed in.</translation>
    </message>
    <message id="Sign In">
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message id="Nothing is enforced because no account is signed in on this device.">
        <source>Nothing is enforced because no account is signed in on this device.</source>
        <translation>Nothing is enforced because no account is signed in on this device.</translation>
    </message>
    <message id="Next: %1$@, %2$@">
        <source>Next: %1$@, %2$@</source>
        <translation>Next: %1$@, %2$@</translation>
    </message>
    <message id="Upcoming schedules">
        <source>Upcoming schedules</source>
        <translation>Upcoming schedules</translation>
    </message>
    <message id="Quickly block distracting apps and websites">
        <source>Quickly block distracting apps and websites</source>
        <translation>Quickly block distracting apps and websites</translation>
    </message>
    <message id="Active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="%lld">
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message id="%lld app">
        <source>%lld app</source>
        <translation>%lld app</translation>
    </message>
    <message id="%lld site">
        <source>%lld site</source>
        <translation>%lld site</translation>
    </message>
    <message id="PROTECTED">
        <source>PROTECTED</source>
        <translation>PROTECTED</translation>
    </message>
    <message id="Filter harmful domains across every app before they ever load">
        <source>Filter harmful domains across every app before they ever load</source>
        <translation>Filter harmful domains across every app before they ever load</translation>
    </message>
    <message id="Safe Internet is active across every app on this device">
        <source>Safe Internet is active across every app on this device</source>
        <translation>Safe Internet is active across every app on this device</translation>
    </message>
    <message id="Paused until Vesk DNS is reachable again. It resumes automatically.">
        <source>Paused until Vesk DNS is reachable again. It resumes automatically.</source>
        <translation>Paused until Vesk DNS is reachable again. It resumes automatically.</translation>
    </message>
    <message id="Vesk DNS is unreachable on this network, so the internet is blocked until it answers.">
        <source>Vesk DNS is unreachable on this network, so the internet is blocked until it answers.</source>
        <translation>Vesk DNS is unreachable on this network, so the internet is blocked until it answers.</translation>
    </message>
    <message id="Secure Now">
        <source>Secure Now</source>
        <translation>Secure Now</translation>
    </message>
    <message id="Change">
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message id="How To Activate">
        <source>How To Activate</source>
        <translation>How To Activate</translation>
    </message>
    <message id="How To Deactivate">
        <source>How To Deactivate</source>
        <translation>How To Deactivate</translation>
    </message>
    <message id="On this computer, %1 turns its filter on for you">
        <source>On this computer, %1 turns its filter on for you</source>
        <translation>On this computer, %1 turns its filter on for you</translation>
    </message>
    <message id="On this computer, %1 turns its filter off for you">
        <source>On this computer, %1 turns its filter off for you</source>
        <translation>On this computer, %1 turns its filter off for you</translation>
    </message>
    <message id="Press the button below">
        <source>Press the button below</source>
        <translation>Press the button below</translation>
    </message>
    <message id="Wait while &quot;%1&quot; switches its filter">
        <source>Wait while "%1" switches its filter</source>
        <translation>Wait while "%1" switches its filter</translation>
    </message>
    <message id="The filter reads &quot;Enabled&quot;">
        <source>The filter reads "Enabled"</source>
        <translation>The filter reads "Enabled"</translation>
    </message>
    <message id="The filter reads &quot;Disabled&quot;">
        <source>The filter reads "Disabled"</source>
        <translation>The filter reads "Disabled"</translation>
    </message>
    <message id="Reels &amp; Shorts">
        <source>Reels &amp; Shorts</source>
        <translation>Reels &amp; Shorts</translation>
    </message>
    <message id="Stop the infinite scroll before it starts">
        <source>Stop the infinite scroll before it starts</source>
        <translation>Stop the infinite scroll before it starts</translation>
    </message>
    <message id="Telegram &amp; WhatsApp">
        <source>Telegram &amp; WhatsApp</source>
        <translation>Telegram &amp; WhatsApp</translation>
    </message>
    <message id="Block global search and Status updates">
        <source>Block global search and Status updates</source>
        <translation>Block global search and Status updates</translation>
    </message>
    <message id="Risky Words">
        <source>Risky Words</source>
        <translation>Risky Words</translation>
    </message>
    <message id="Shield explicit terms wherever they appear — and add your own">
        <source>Shield explicit terms wherever they appear — and add your own</source>
        <translation>Shield explicit terms wherever they appear — and add your own</translation>
    </message>
    <message id="VPN &amp; Tor Block">
        <source>VPN &amp; Tor Block</source>
        <translation>VPN &amp; Tor Block</translation>
    </message>
    <message id="Stop apps that tunnel around your filter">
        <source>Stop apps that tunnel around your filter</source>
        <translation>Stop apps that tunnel around your filter</translation>
    </message>
    <message id="Block YouTube Shorts">
        <source>Block YouTube Shorts</source>
        <translation>Block YouTube Shorts</translation>
    </message>
    <message id="Sends /shorts links back to YouTube's home page in your browser.">
        <source>Sends /shorts links back to YouTube's home page in your browser.</source>
        <translation>Sends /shorts links back to YouTube's home page in your browser.</translation>
    </message>
    <message id="Block Instagram Reels">
        <source>Block Instagram Reels</source>
        <translation>Block Instagram Reels</translation>
    </message>
    <message id="Sends /reels links back to Instagram's home page.">
        <source>Sends /reels links back to Instagram's home page.</source>
        <translation>Sends /reels links back to Instagram's home page.</translation>
    </message>
    <message id="Block Facebook Reels">
        <source>Block Facebook Reels</source>
        <translation>Block Facebook Reels</translation>
    </message>
    <message id="Sends /reel links back to Facebook's home page.">
        <source>Sends /reel links back to Facebook's home page.</source>
        <translation>Sends /reel links back to Facebook's home page.</translation>
    </message>
    <message id="Block Telegram search">
        <source>Block Telegram search</source>
        <translation>Block Telegram search</translation>
    </message>
    <message id="Closes global search in Telegram and on Telegram Web.">
        <source>Closes global search in Telegram and on Telegram Web.</source>
        <translation>Closes global search in Telegram and on Telegram Web.</translation>
    </message>
    <message id="Block WhatsApp Status">
        <source>Block WhatsApp Status</source>
        <translation>Block WhatsApp Status</translation>
    </message>
    <message id="Sends you back to Chats when you open Updates, in the app and on WhatsApp Web.">
        <source>Sends you back to Chats when you open Updates, in the app and on WhatsApp Web.</source>
        <translation>Sends you back to Chats when you open Updates, in the app and on WhatsApp Web.</translation>
    </message>
    <message id="Block risky words">
        <source>Block risky words</source>
        <translation>Block risky words</translation>
    </message>
    <message id="Shields the page or window the moment an explicit term is rendered.">
        <source>Shields the page or window the moment an explicit term is rendered.</source>
        <translation>Shields the page or window the moment an explicit term is rendered.</translation>
    </message>
    <message id="Block VPN &amp; Tor">
        <source>Block VPN &amp; Tor</source>
        <translation>Block VPN &amp; Tor</translation>
    </message>
    <message id="Closes VPN and Tor apps, disconnects their tunnels and blocks their sites.">
        <source>Closes VPN and Tor apps, disconnects their tunnels and blocks their sites.</source>
        <translation>Closes VPN and Tor apps, disconnects their tunnels and blocks their sites.</translation>
    </message>
    <message id="%lld words">
        <source>%lld words</source>
        <translation>%lld words</translation>
    </message>
    <message id="Standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="Strict">
        <source>Strict</source>
        <translation>Strict</translation>
    </message>
    <message id="Recommended">
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message id="Explicit terms, porn sites and the worst abuse.">
        <source>Explicit terms, porn sites and the worst abuse.</source>
        <translation>Explicit terms, porn sites and the worst abuse.</translation>
    </message>
    <message id="Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages.">
        <source>Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages.</source>
        <translation>Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages.</translation>
    </message>
    <message id="SCREEN TIME">
        <source>SCREEN TIME</source>
        <translation>SCREEN TIME</translation>
    </message>
    <message id="DAILY AVERAGE">
        <source>DAILY AVERAGE</source>
        <translation>DAILY AVERAGE</translation>
    </message>
    <message id="PICKUPS">
        <source>PICKUPS</source>
        <translation>PICKUPS</translation>
    </message>
    <message id="Screen Time per Hour">
        <source>Screen Time per Hour</source>
        <translation>Screen Time per Hour</translation>
    </message>
    <message id="Screen Time per Day">
        <source>Screen Time per Day</source>
        <translation>Screen Time per Day</translation>
    </message>
    <message id="Pickups per Hour">
        <source>Pickups per Hour</source>
        <translation>Pickups per Hour</translation>
    </message>
    <message id="Pickups per Day">
        <source>Pickups per Day</source>
        <translation>Pickups per Day</translation>
    </message>
    <message id="Most Screen Time">
        <source>Most Screen Time</source>
        <translation>Most Screen Time</translation>
    </message>
    <message id="Show More">
        <source>Show More</source>
        <translation>Show More</translation>
    </message>
    <message id="%lld pickups">
        <source>%lld pickups</source>
        <translation>%lld pickups</translation>
    </message>
    <message id="12 AM">
        <source>12 AM</source>
        <translation>12 AM</translation>
    </message>
    <message id="6 AM">
        <source>6 AM</source>
        <translation>6 AM</translation>
    </message>
    <message id="12 PM">
        <source>12 PM</source>
        <translation>12 PM</translation>
    </message>
    <message id="6 PM">
        <source>6 PM</source>
        <translation>6 PM</translation>
    </message>
    <message id="Allowed apps">
        <source>Allowed apps</source>
        <translation>Allowed apps</translation>
    </message>
    <message id="Add app">
        <source>Add app</source>
        <translation>Add app</translation>
    </message>
    <message id="Apps you allow stay open while the block is on, such as a VPN you use for work.">
        <source>Apps you allow stay open while the block is on, such as a VPN you use for work.</source>
        <translation>Apps you allow stay open while the block is on, such as a VPN you use for work.</translation>
    </message>
    <message id="Add a word">
        <source>Add a word</source>
        <translation>Add a word</translation>
    </message>
    <message id="Your words are checked alongside the built-in list.">
        <source>Your words are checked alongside the built-in list.</source>
        <translation>Your words are checked alongside the built-in list.</translation>
    </message>
    <message id="Ask a parent to unlock this computer first.">
        <source>Ask a parent to unlock this computer first.</source>
        <translation>Ask a parent to unlock this computer first.</translation>
    </message>
    <message id="Please provide notification permission for critical update to Vesk Redav service">
        <source>Please provide notification permission for critical update to Vesk Redav service</source>
        <translation>Please provide notification permission for critical update to Vesk Redav service</translation>
    </message>
    <message id="Allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="Share Vesk Redav">
        <source>Share Vesk Redav</source>
        <translation>Share Vesk Redav</translation>
    </message>
    <message id="Help someone you care about guard their screen too.">
        <source>Help someone you care about guard their screen too.</source>
        <translation>Help someone you care about guard their screen too.</translation>
    </message>
    <message id="I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:">
        <source>I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:</source>
        <translation>I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:</translation>
    </message>
    <message id="Copy Link">
        <source>Copy Link</source>
        <translation>Copy Link</translation>
    </message>
    <message id="More">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="Copied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="Message copied — paste it into your Instagram post.">
        <source>Message copied — paste it into your Instagram post.</source>
        <translation>Message copied — paste it into your Instagram post.</translation>
    </message>
    <message id="Premium Support">
        <source>Premium Support</source>
        <translation>Premium Support</translation>
    </message>
    <message id="Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.">
        <source>Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.</source>
        <translation>Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.</translation>
    </message>
    <message id="Open WhatsApp">
        <source>Open WhatsApp</source>
        <translation>Open WhatsApp</translation>
    </message>
    <message id="Protection">
        <source>Protection</source>
        <translation>Protection</translation>
    </message>
    <message id="Share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="Ask your organisation to allow this site">
        <source>Ask your organisation to allow this site</source>
        <translation>Ask your organisation to allow this site</translation>
    </message>
    <message id="What is sent">
        <source>What is sent</source>
        <translation>What is sent</translation>
    </message>
    <message id="Site: %1">
        <source>Site: %1</source>
        <translation>Site: %1</translation>
    </message>
    <message id="Your message: %1">
        <source>Your message: %1</source>
        <translation>Your message: %1</translation>
    </message>
    <message id="(none)">
        <source>(none)</source>
        <translation>(none)</translation>
    </message>
    <message id="Your organisation also sees this computer's name and the time.">
        <source>Your organisation also sees this computer's name and the time.</source>
        <translation>Your organisation also sees this computer's name and the time.</translation>
    </message>
    <message id="Why do you need this site? (optional)">
        <source>Why do you need this site? (optional)</source>
        <translation>Why do you need this site? (optional)</translation>
    </message>
    <message id="Send request">
        <source>Send request</source>
        <translation>Send request</translation>
    </message>
    <message id="Sending…">
        <source>Sending…</source>
        <translation>Sending…</translation>
    </message>
    <message id="Your organisation has turned off site requests.">
        <source>Your organisation has turned off site requests.</source>
        <translation>Your organisation has turned off site requests.</translation>
    </message>
    <message id="You have sent as many requests as you can today. Try again tomorrow.">
        <source>You have sent as many requests as you can today. Try again tomorrow.</source>
        <translation>You have sent as many requests as you can today. Try again tomorrow.</translation>
    </message>
    <message id="Too many requests are still waiting for an answer. Try again later.">
        <source>Too many requests are still waiting for an answer. Try again later.</source>
        <translation>Too many requests are still waiting for an answer. Try again later.</translation>
    </message>
    <message id="This site is not blocked any more. Try again.">
        <source>This site is not blocked any more. Try again.</source>
        <translation>This site is not blocked any more. Try again.</translation>
    </message>
    <message id="No internet connection. Try again.">
        <source>No internet connection. Try again.</source>
        <translation>No internet connection. Try again.</translation>
    </message>
    <message id="The request could not be sent. Try again.">
        <source>The request could not be sent. Try again.</source>
        <translation>The request could not be sent. Try again.</translation>
    </message>
    <message id="Settings updated">
        <source>Settings updated</source>
        <translation>Settings updated</translation>
    </message>
    <message id="Changed on another device. Showing the latest.">
        <source>Changed on another device. Showing the latest.</source>
        <translation>Changed on another device. Showing the latest.</translation>
    </message>
    <message id="Website blocking is off on the parent's phone.">
        <source>Website blocking is off on the parent's phone.</source>
        <translation>Website blocking is off on the parent's phone.</translation>
    </message>
    <message id="Your change wasn't sent. The parent's settings are shown.">
        <source>Your change wasn't sent. The parent's settings are shown.</source>
        <translation>Your change wasn't sent. The parent's settings are shown.</translation>
    </message>
    <message id="Use 6 to 10 digits.">
        <source>Use 6 to 10 digits.</source>
        <translation>Use 6 to 10 digits.</translation>
    </message>
    <message id="Don't use the same digit over and over.">
        <source>Don't use the same digit over and over.</source>
        <translation>Don't use the same digit over and over.</translation>
    </message>
    <message id="Don't use digits in a row, like 123456.">
        <source>Don't use digits in a row, like 123456.</source>
        <translation>Don't use digits in a row, like 123456.</translation>
    </message>
    <message id="Something was missing. Check the code and try again.">
        <source>Something was missing. Check the code and try again.</source>
        <translation>Something was missing. Check the code and try again.</translation>
    </message>
    <message id="That code isn't valid. Check it with your administrator.">
        <source>That code isn't valid. Check it with your administrator.</source>
        <translation>That code isn't valid. Check it with your administrator.</translation>
    </message>
    <message id="Too many attempts on this code. Wait 15 minutes, then try again.">
        <source>Too many attempts on this code. Wait 15 minutes, then try again.</source>
        <translation>Too many attempts on this code. Wait 15 minutes, then try again.</translation>
    </message>
    <message id="Too many attempts. Wait a minute, then try again.">
        <source>Too many attempts. Wait a minute, then try again.</source>
        <translation>Too many attempts. Wait a minute, then try again.</translation>
    </message>
    <message id="This organisation is suspended. Ask your administrator.">
        <source>This organisation is suspended. Ask your administrator.</source>
        <translation>This organisation is suspended. Ask your administrator.</translation>
    </message>
    <message id="That person isn't part of this organisation.">
        <source>That person isn't part of this organisation.</source>
        <translation>That person isn't part of this organisation.</translation>
    </message>
    <message id="This organisation has no free places. Ask your administrator to free one — this code will still work.">
        <source>This organisation has no free places. Ask your administrator to free one — this code will still work.</source>
        <translation>This organisation has no free places. Ask your administrator to free one — this code will still work.</translation>
    </message>
    <message id="This code has already been used. Ask for a new one.">
        <source>This code has already been used. Ask for a new one.</source>
        <translation>This code has already been used. Ask for a new one.</translation>
    </message>
    <message id="No connection. Check your internet and try again.">
        <source>No connection. Check your internet and try again.</source>
        <translation>No connection. Check your internet and try again.</translation>
    </message>
    <message id="Something went wrong. Try again.">
        <source>Something went wrong. Try again.</source>
        <translation>Something went wrong. Try again.</translation>
    </message>
    <message id="This computer needs to be paired again.">
        <source>This computer needs to be paired again.</source>
        <translation>This computer needs to be paired again.</translation>
    </message>
    <message id="Wrong lock PIN.">
        <source>Wrong lock PIN.</source>
        <translation>Wrong lock PIN.</translation>
    </message>
    <message id="Too many tries. Wait a while, then try again.">
        <source>Too many tries. Wait a while, then try again.</source>
        <translation>Too many tries. Wait a while, then try again.</translation>
    </message>
    <message id="Lock PIN">
        <source>Lock PIN</source>
        <translation>Lock PIN</translation>
    </message>
    <message id="Unlocking lets you change this computer's settings for %n minutes." numerus="yes">
        <source>Unlocking lets you change this computer's settings for %n minutes.</source>
        <translation>
            <numerusform>Unlocking lets you change this computer's settings for %n minute.</numerusform>
            <numerusform>Unlocking lets you change this computer's settings for %n minutes.</numerusform>
        </translation>
    </message>
    <message id="REFER &amp; EARN">
        <source>REFER &amp; EARN</source>
        <translation>REFER &amp; EARN</translation>
    </message>
    <message id="Join the Referral Program">
        <source>Join the Referral Program</source>
        <translation>Join the Referral Program</translation>
    </message>
    <message id="Earn rewards every time someone buys premium with your link">
        <source>Earn rewards every time someone buys premium with your link</source>
        <translation>Earn rewards every time someone buys premium with your link</translation>
    </message>
    <message id="Join now">
        <source>Join now</source>
        <translation>Join now</translation>
    </message>
    <message id="View Details">
        <source>View Details</source>
        <translation>View Details</translation>
    </message>
    <message id="Referral Code">
        <source>Referral Code</source>
        <translation>Referral Code</translation>
    </message>
    <message id="Your Referral Code">
        <source>Your Referral Code</source>
        <translation>Your Referral Code</translation>
    </message>
    <message id="Your Referral Link">
        <source>Your Referral Link</source>
        <translation>Your Referral Link</translation>
    </message>
    <message id="Share Link">
        <source>Share Link</source>
        <translation>Share Link</translation>
    </message>
    <message id="Registrations">
        <source>Registrations</source>
        <translation>Registrations</translation>
    </message>
    <message id="Purchases">
        <source>Purchases</source>
        <translation>Purchases</translation>
    </message>
    <message id="Total Earnings">
        <source>Total Earnings</source>
        <translation>Total Earnings</translation>
    </message>
    <message id="Available Balance">
        <source>Available Balance</source>
        <translation>Available Balance</translation>
    </message>
    <message id="View Full Dashboard">
        <source>View Full Dashboard</source>
        <translation>View Full Dashboard</translation>
    </message>
    <message id="Withdraw Balance">
        <source>Withdraw Balance</source>
        <translation>Withdraw Balance</translation>
    </message>
    <message id="Suspended">
        <source>Suspended</source>
        <translation>Suspended</translation>
    </message>
    <message id="Banned">
        <source>Banned</source>
        <translation>Banned</translation>
    </message>
    <message id="Couldn't load your referral data. Please try again.">
        <source>Couldn't load your referral data. Please try again.</source>
        <translation>Couldn't load your referral data. Please try again.</translation>
    </message>
    <message id="Earn rewards on every premium purchase">
        <source>Earn rewards on every premium purchase</source>
        <translation>Earn rewards on every premium purchase</translation>
    </message>
    <message id="Earn %d%% commission on every premium purchase">
        <source>Earn %d%% commission on every premium purchase</source>
        <translation>Earn %d%% commission on every premium purchase</translation>
    </message>
    <message id="Join Vesk Redav Premium using my referral link and get safe internet protection for your family!">
        <source>Join Vesk Redav Premium using my referral link and get safe internet protection for your family!</source>
        <translation>Join Vesk Redav Premium using my referral link and get safe internet protection for your family!</translation>
    </message>
    <message id="Couldn't reach Vesk ID. Check your internet connection.">
        <source>Couldn't reach Vesk ID. Check your internet connection.</source>
        <translation>Couldn't reach Vesk ID. Check your internet connection.</translation>
    </message>
    <message id="Your sign-in has expired. Sign in again.">
        <source>Your sign-in has expired. Sign in again.</source>
        <translation>Your sign-in has expired. Sign in again.</translation>
    </message>
    <message id="Vesk ID couldn't give your referral details right now.">
        <source>Vesk ID couldn't give your referral details right now.</source>
        <translation>Vesk ID couldn't give your referral details right now.</translation>
    </message>
    <message id="The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.">
        <source>The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.</source>
        <translation>The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.</translation>
    </message>
    <message id="Child&#x27;s name">
        <source>Child's name</source>
        <translation>Child's name</translation>
    </message>
    <message id="Lock PIN (6–10 digits)">
        <source>Lock PIN (6–10 digits)</source>
        <translation>Lock PIN (6–10 digits)</translation>
    </message>
    <message id="Lock PIN again">
        <source>Lock PIN again</source>
        <translation>Lock PIN again</translation>
    </message>
    <message id="Get my code">
        <source>Get my code</source>
        <translation>Get my code</translation>
    </message>
    <message id="On the parent&#x27;s phone, open this link and enter the code. Choose &quot;Child device&quot;.">
        <source>On the parent's phone, open this link and enter the code. Choose "Child device".</source>
        <translation>On the parent's phone, open this link and enter the code. Choose "Child device".</translation>
    </message>
    <message id="Waiting for the parent…">
        <source>Waiting for the parent…</source>
        <translation>Waiting for the parent…</translation>
    </message>
    <message id="Enter the 6-digit code from whoever manages devices at your school or workplace.">
        <source>Enter the 6-digit code from whoever manages devices at your school or workplace.</source>
        <translation>Enter the 6-digit code from whoever manages devices at your school or workplace.</translation>
    </message>
    <message id="Joining…">
        <source>Joining…</source>
        <translation>Joining…</translation>
    </message>
    <message id="Checking the code…">
        <source>Checking the code…</source>
        <translation>Checking the code…</translation>
    </message>
    <message id="Join %1?">
        <source>Join %1?</source>
        <translation>Join %1?</translation>
    </message>
    <message id="This computer will be set up for %1.">
        <source>This computer will be set up for %1.</source>
        <translation>This computer will be set up for %1.</translation>
    </message>
    <message id="Who will use this computer?">
        <source>Who will use this computer?</source>
        <translation>Who will use this computer?</translation>
    </message>
    <message id="Join">
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message id="Who is this computer for?">
        <source>Who is this computer for?</source>
        <translation>Who is this computer for?</translation>
    </message>
    <message id="This decides who sets the protection on this computer. You can change it later in Settings.">
        <source>This decides who sets the protection on this computer. You can change it later in Settings.</source>
        <translation>This decides who sets the protection on this computer. You can change it later in Settings.</translation>
    </message>
    <message id="This is my own computer">
        <source>This is my own computer</source>
        <translation>This is my own computer</translation>
    </message>
    <message id="You set the protection">
        <source>You set the protection</source>
        <translation>You set the protection</translation>
    </message>
    <message id="Your own computer">
        <source>Your own computer</source>
        <translation>Your own computer</translation>
    </message>
    <message id="You hold the keys, and you can watch over other devices">
        <source>You hold the keys, and you can watch over other devices</source>
        <translation>You hold the keys, and you can watch over other devices</translation>
    </message>
    <message id="You pick this computer's protection level">
        <source>You pick this computer's protection level</source>
        <translation>You pick this computer's protection level</translation>
    </message>
    <message id="Supervise your family&#x27;s devices from here">
        <source>Supervise your family's devices from here</source>
        <translation>Supervise your family's devices from here</translation>
    </message>
    <message id="No one else can change these settings">
        <source>No one else can change these settings</source>
        <translation>No one else can change these settings</translation>
    </message>
    <message id="Set up for a child">
        <source>Set up for a child</source>
        <translation>Set up for a child</translation>
    </message>
    <message id="A parent sets the protection">
        <source>A parent sets the protection</source>
        <translation>A parent sets the protection</translation>
    </message>
    <message id="A parent decides the rules from their own device">
        <source>A parent decides the rules from their own device</source>
        <translation>A parent decides the rules from their own device</translation>
    </message>
    <message id="A parent approves apps and screen time">
        <source>A parent approves apps and screen time</source>
        <translation>A parent approves apps and screen time</translation>
    </message>
    <message id="Protection stays locked on this computer">
        <source>Protection stays locked on this computer</source>
        <translation>Protection stays locked on this computer</translation>
    </message>
    <message id="Takes about two minutes to finish">
        <source>Takes about two minutes to finish</source>
        <translation>Takes about two minutes to finish</translation>
    </message>
    <message id="Join an organisation">
        <source>Join an organisation</source>
        <translation>Join an organisation</translation>
    </message>
    <message id="School or work sets the protection">
        <source>School or work sets the protection</source>
        <translation>School or work sets the protection</translation>
    </message>
    <message id="Your school or workplace applies its own policy">
        <source>Your school or workplace applies its own policy</source>
        <translation>Your school or workplace applies its own policy</translation>
    </message>
    <message id="An admin applies the protection policy">
        <source>An admin applies the protection policy</source>
        <translation>An admin applies the protection policy</translation>
    </message>
    <message id="You&#x27;ll need a work email or joining code">
        <source>You'll need a work email or joining code</source>
        <translation>You'll need a work email or joining code</translation>
    </message>
    <message id="Your personal account stays separate">
        <source>Your personal account stays separate</source>
        <translation>Your personal account stays separate</translation>
    </message>
    <message id="Continuing in your browser…">
        <source>Continuing in your browser…</source>
        <translation>Continuing in your browser…</translation>
    </message>
    <message id="Enter the child&#x27;s name.">
        <source>Enter the child's name.</source>
        <translation>Enter the child's name.</translation>
    </message>
    <message id="The PINs don&#x27;t match.">
        <source>The PINs don't match.</source>
        <translation>The PINs don't match.</translation>
    </message>
    <message id="The code expired. Get a new one.">
        <source>The code expired. Get a new one.</source>
        <translation>The code expired. Get a new one.</translation>
    </message>
    <message id="Another device was paired for this child at the same time. Get a new code to pair this computer.">
        <source>Another device was paired for this child at the same time. Get a new code to pair this computer.</source>
        <translation>Another device was paired for this child at the same time. Get a new code to pair this computer.</translation>
    </message>
    <message id="Pairing is temporarily unavailable. Wait a moment, then get a new code.">
        <source>Pairing is temporarily unavailable. Wait a moment, then get a new code.</source>
        <translation>Pairing is temporarily unavailable. Wait a moment, then get a new code.</translation>
    </message>
    <message id="Pairing didn&#x27;t finish. Get a new code.">
        <source>Pairing didn't finish. Get a new code.</source>
        <translation>Pairing didn't finish. Get a new code.</translation>
    </message>
    <message id="Couldn&#x27;t get a code. Check the internet connection and try again.">
        <source>Couldn't get a code. Check the internet connection and try again.</source>
        <translation>Couldn't get a code. Check the internet connection and try again.</translation>
    </message>
    <message id="Paired, but this computer couldn't finish signing in. Get a new code.">
        <source>Paired, but this computer couldn't finish signing in. Get a new code.</source>
        <translation>Paired, but this computer couldn't finish signing in. Get a new code.</translation>
    </message>
    <message id="Joined, but this computer couldn't finish signing in. Try again.">
        <source>Joined, but this computer couldn't finish signing in. Try again.</source>
        <translation>Joined, but this computer couldn't finish signing in. Try again.</translation>
    </message>
    <message id="A parent looks after this computer. To change who it is for, a parent enters the lock PIN; otherwise pair it with a parent again.">
        <source>A parent looks after this computer. To change who it is for, a parent enters the lock PIN; otherwise pair it with a parent again.</source>
        <translation>A parent looks after this computer. To change who it is for, a parent enters the lock PIN; otherwise pair it with a parent again.</translation>
    </message>
    <message id="Your organisation manages this computer. It can be changed once your organisation releases it; until then you can only join with a new code.">
        <source>Your organisation manages this computer. It can be changed once your organisation releases it; until then you can only join with a new code.</source>
        <translation>Your organisation manages this computer. It can be changed once your organisation releases it; until then you can only join with a new code.</translation>
    </message>
    <message id="This computer's setup couldn't be read. Pair it with a parent or join your organisation again.">
        <source>This computer's setup couldn't be read. Pair it with a parent or join your organisation again.</source>
        <translation>This computer's setup couldn't be read. Pair it with a parent or join your organisation again.</translation>
    </message>
    <message id="Waiting for permission…">
        <source>Waiting for permission…</source>
        <translation>Waiting for permission…</translation>
    </message>
    <message id="Get notified about your report.">
        <source>Get notified about your report.</source>
        <translation>Get notified about your report.</translation>
    </message>
    <message id="Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.">
        <source>Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.</source>
        <translation>Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.</translation>
    </message>
    <message id="A banner appears, top-right">
        <source>A banner appears, top-right</source>
        <translation>A banner appears, top-right</translation>
    </message>
    <message id="Your desktop asking about notifications">
        <source>Your desktop asking about notifications</source>
        <translation>Your desktop asking about notifications</translation>
    </message>
    <message id="Open “Options”">
        <source>Open “Options”</source>
        <translation>Open “Options”</translation>
    </message>
    <message id="The small button on that banner">
        <source>The small button on that banner</source>
        <translation>The small button on that banner</translation>
    </message>
    <message id="Choose “Allow”">
        <source>Choose “Allow”</source>
        <translation>Choose “Allow”</translation>
    </message>
    <message id="That&apos;s it — come straight back here">
        <source>That's it — come straight back here</source>
        <translation>That's it — come straight back here</translation>
    </message>
    <message id="Your desktop's accessibility switches on">
        <source>Your desktop's accessibility switches on</source>
        <translation>Your desktop's accessibility switches on</translation>
    </message>
    <message id="Nothing else to do">
        <source>Nothing else to do</source>
        <translation>Nothing else to do</translation>
    </message>
    <message id="The next step opens by itself">
        <source>The next step opens by itself</source>
        <translation>The next step opens by itself</translation>
    </message>
    <message id="Your desktop's settings open">
        <source>Your desktop's settings open</source>
        <translation>Your desktop's settings open</translation>
    </message>
    <message id="Notifications → Vesk Redav">
        <source>Notifications → Vesk Redav</source>
        <translation>Notifications → Vesk Redav</translation>
    </message>
    <message id="Turn its notifications on">
        <source>Turn its notifications on</source>
        <translation>Turn its notifications on</translation>
    </message>
    <message id="Sends">
        <source>Sends</source>
        <translation>Sends</translation>
    </message>
    <message id="Your daily report, focus nudges and blocking reminders.">
        <source>Your daily report, focus nudges and blocking reminders.</source>
        <translation>Your daily report, focus nudges and blocking reminders.</translation>
    </message>
    <message id="Never">
        <source>Never</source>
        <translation>Never</translation>
    </message>
    <message id="Ads, marketing, or anything you didn&apos;t ask for.">
        <source>Ads, marketing, or anything you didn't ask for.</source>
        <translation>Ads, marketing, or anything you didn't ask for.</translation>
    </message>
    <message id="Control">
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message id="Turn any of it off in your desktop's settings, anytime.">
        <source>Turn any of it off in your desktop's settings, anytime.</source>
        <translation>Turn any of it off in your desktop's settings, anytime.</translation>
    </message>
    <message id="Grant Notification Permission">
        <source>Grant Notification Permission</source>
        <translation>Grant Notification Permission</translation>
    </message>
    <message id="Open Notification Settings">
        <source>Open Notification Settings</source>
        <translation>Open Notification Settings</translation>
    </message>
    <message id="Not now">
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message id="Connect Vesk Redav to Accessibility.">
        <source>Connect Vesk Redav to Accessibility.</source>
        <translation>Connect Vesk Redav to Accessibility.</translation>
    </message>
    <message id="To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.">
        <source>To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.</source>
        <translation>To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.</translation>
    </message>
    <message id="Accessibility → Assistive technologies">
        <source>Accessibility → Assistive technologies</source>
        <translation>Accessibility → Assistive technologies</translation>
    </message>
    <message id="Drag the Vesk Redav card into the list">
        <source>Drag the Vesk Redav card into the list</source>
        <translation>Drag the Vesk Redav card into the list</translation>
    </message>
    <message id="It appears at the top of the panel">
        <source>It appears at the top of the panel</source>
        <translation>It appears at the top of the panel</translation>
    </message>
    <message id="Turn the switch on">
        <source>Turn the switch on</source>
        <translation>Turn the switch on</translation>
    </message>
    <message id="Sees">
        <source>Sees</source>
        <translation>Sees</translation>
    </message>
    <message id="Which app is in front, and which site a browser is showing.">
        <source>Which app is in front, and which site a browser is showing.</source>
        <translation>Which app is in front, and which site a browser is showing.</translation>
    </message>
    <message id="Keystrokes, screenshots or page content.">
        <source>Keystrokes, screenshots or page content.</source>
        <translation>Keystrokes, screenshots or page content.</translation>
    </message>
    <message id="Stays">
        <source>Stays</source>
        <translation>Stays</translation>
    </message>
    <message id="On this computer. Nothing is ever uploaded.">
        <source>On this computer. Nothing is ever uploaded.</source>
        <translation>On this computer. Nothing is ever uploaded.</translation>
    </message>
    <message id="Shared">
        <source>Shared</source>
        <translation>Shared</translation>
    </message>
    <message id="With your parent: which apps are used and for how long, the websites visited and the list of installed apps.">
        <source>With your parent: which apps are used and for how long, the websites visited and the list of installed apps.</source>
        <translation>With your parent: which apps are used and for how long, the websites visited and the list of installed apps.</translation>
    </message>
    <message id="With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.">
        <source>With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.</source>
        <translation>With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.</translation>
    </message>
    <message id="Show me the steps again">
        <source>Show me the steps again</source>
        <translation>Show me the steps again</translation>
    </message>
    <message id="You can revoke this permission in your desktop's settings at any time.">
        <source>You can revoke this permission in your desktop's settings at any time.</source>
        <translation>You can revoke this permission in your desktop's settings at any time.</translation>
    </message>
    <message id="Block VPNs, proxies and Tor?">
        <source>Block VPNs, proxies and Tor?</source>
        <translation>Block VPNs, proxies and Tor?</translation>
    </message>
    <message id="Keep VPN &amp; Proxy blocked">
        <source>Keep VPN &amp; Proxy blocked</source>
        <translation>Keep VPN &amp; Proxy blocked</translation>
    </message>
    <message id="VPNs, proxies and Tor can carry traffic outside VeskRuzav&apos;s filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running.">
        <source>VPNs, proxies and Tor can carry traffic outside VeskRuzav's filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running.</source>
        <translation>VPNs, proxies and Tor can carry traffic outside VeskRuzav's filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running.</translation>
    </message>
    <message id="This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.">
        <source>This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.</source>
        <translation>This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.</translation>
    </message>
    <message id="Block VPN &amp; Proxy (recommended)">
        <source>Block VPN &amp; Proxy (recommended)</source>
        <translation>Block VPN &amp; Proxy (recommended)</translation>
    </message>
    <message id="Allow VPN &amp; Proxy">
        <source>Allow VPN &amp; Proxy</source>
        <translation>Allow VPN &amp; Proxy</translation>
    </message>
    <message id="Set up Safe Internet">
        <source>Set up Safe Internet</source>
        <translation>Set up Safe Internet</translation>
    </message>
    <message id="Sign in to Continue">
        <source>Sign in to Continue</source>
        <translation>Sign in to Continue</translation>
    </message>
    <message id="Login Failed">
        <source>Login Failed</source>
        <translation>Login Failed</translation>
    </message>
    <message id="You need to login again in order to continue.">
        <source>You need to login again in order to continue.</source>
        <translation>You need to login again in order to continue.</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>The sign-in in the browser was cancelled or took too long.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>Vesk Redav couldn't open your web browser.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>The browser came back without a valid sign-in. Please try again.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>The account service took too long to answer. Please try again.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>The account service is having a problem. Please try again later.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>The account service didn't accept this sign-in. Please sign in again.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>Too many sign-in attempts. Please wait a moment and try again.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>The account service sent an answer Vesk Redav couldn't read.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>Vesk Redav couldn't keep the sign-in on this computer.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>This computer was removed from its organisation.</translation>
    </message>
    <message id="Safe Internet Not Set Up">
        <source>Safe Internet Not Set Up</source>
        <translation>Safe Internet Not Set Up</translation>
    </message>
    <message id="Safe Internet is locked on this computer for now. Try again later.">
        <source>Safe Internet is locked on this computer for now. Try again later.</source>
        <translation>Safe Internet is locked on this computer for now. Try again later.</translation>
    </message>
    <message id="The Safe Internet service is not running on this computer.">
        <source>The Safe Internet service is not running on this computer.</source>
        <translation>The Safe Internet service is not running on this computer.</translation>
    </message>
    <message id="Enabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="Disabled">
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message id="Vesk Redav couldn't save the DNS settings. Try again.">
        <source>Vesk Redav couldn't save the DNS settings. Try again.</source>
        <translation>Vesk Redav couldn't save the DNS settings. Try again.</translation>
    </message>
    <message id="Safe ">
        <source>Safe </source>
        <translation>Safe </translation>
    </message>
    <message id="Internet">
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message id="DNS-level protection for your entire device">
        <source>DNS-level protection for your entire device</source>
        <translation>DNS-level protection for your entire device</translation>
    </message>
    <message id="Protected from ">
        <source>Protected from </source>
        <translation>Protected from </translation>
    </message>
    <message id="6 Million+">
        <source>6 Million+</source>
        <translation>6 Million+</translation>
    </message>
    <message id="harmful sites blocked — completely FREE">
        <source>harmful sites blocked — completely FREE</source>
        <translation>harmful sites blocked — completely FREE</translation>
    </message>
    <message id="YOU CAN BLOCK">
        <source>YOU CAN BLOCK</source>
        <translation>YOU CAN BLOCK</translation>
    </message>
    <message id="Block Adult Content">
        <source>Block Adult Content</source>
        <translation>Block Adult Content</translation>
    </message>
    <message id="Block Ads">
        <source>Block Ads</source>
        <translation>Block Ads</translation>
    </message>
    <message id="Block Gambling">
        <source>Block Gambling</source>
        <translation>Block Gambling</translation>
    </message>
    <message id="Block Trackers">
        <source>Block Trackers</source>
        <translation>Block Trackers</translation>
    </message>
    <message id="Block Phishing">
        <source>Block Phishing</source>
        <translation>Block Phishing</translation>
    </message>
    <message id="Block Malware">
        <source>Block Malware</source>
        <translation>Block Malware</translation>
    </message>
    <message id="Islamic Safe Mode">
        <source>Islamic Safe Mode</source>
        <translation>Islamic Safe Mode</translation>
    </message>
    <message id="I set it up on every computer at home in a few minutes. The whole family is covered now.">
        <source>I set it up on every computer at home in a few minutes. The whole family is covered now.</source>
        <translation>I set it up on every computer at home in a few minutes. The whole family is covered now.</translation>
    </message>
    <message id="Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.">
        <source>Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.</source>
        <translation>Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.</translation>
    </message>
    <message id="Safe Search and the Islamic safe mode give me peace of mind when my son is online.">
        <source>Safe Search and the Islamic safe mode give me peace of mind when my son is online.</source>
        <translation>Safe Search and the Islamic safe mode give me peace of mind when my son is online.</translation>
    </message>
    <message id="Child mode requires Uninstall Protection on this computer.">
        <source>Child mode requires Uninstall Protection on this computer.</source>
        <translation>Child mode requires Uninstall Protection on this computer.</translation>
    </message>
    <message id="Your organisation requires Uninstall Protection on this computer.">
        <source>Your organisation requires Uninstall Protection on this computer.</source>
        <translation>Your organisation requires Uninstall Protection on this computer.</translation>
    </message>
    <message id="Authorize as an administrator">
        <source>Authorize as an administrator</source>
        <translation>Authorize as an administrator</translation>
    </message>
    <message id="Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.">
        <source>Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.</source>
        <translation>Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.</translation>
    </message>
    <message id="Allow Start at Login">
        <source>Allow Start at Login</source>
        <translation>Allow Start at Login</translation>
    </message>
    <message id="If your desktop asks, allow Vesk Redav to start at login to finish.">
        <source>If your desktop asks, allow Vesk Redav to start at login to finish.</source>
        <translation>If your desktop asks, allow Vesk Redav to start at login to finish.</translation>
    </message>
    <message id="About Us">
        <source>About Us</source>
        <translation>About Us</translation>
    </message>
    <message id="Rate Us">
        <source>Rate Us</source>
        <translation>Rate Us</translation>
    </message>
    <message id="Privacy Policy">
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message id="Terms &amp; Conditions">
        <source>Terms &amp; Conditions</source>
        <translation>Terms &amp; Conditions</translation>
    </message>
    <message id="Report Site">
        <source>Report Site</source>
        <translation>Report Site</translation>
    </message>
    <message id="Other Products">
        <source>Other Products</source>
        <translation>Other Products</translation>
    </message>
    <message id="Delete Account">
        <source>Delete Account</source>
        <translation>Delete Account</translation>
    </message>
    <message id="Get Support">
        <source>Get Support</source>
        <translation>Get Support</translation>
    </message>
    <message id="Community">
        <source>Community</source>
        <translation>Community</translation>
    </message>
    <message id="Contact Us">
        <source>Contact Us</source>
        <translation>Contact Us</translation>
    </message>
    <message id="Logout">
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>Welcome to</translation>
    </message>
    <message id="Vesk Redav">
        <source>Vesk Redav</source>
        <translation>Vesk Redav</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>Shield up against Online Harm</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>More Languages</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>Select Language</translation>
    </message>
    <message id="Appearance">
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message id="WhatsApp Support">
        <source>WhatsApp Support</source>
        <translation>WhatsApp Support</translation>
    </message>
    <message id="Contact">
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message id="Others">
        <source>Others</source>
        <translation>Others</translation>
    </message>
    <message id="Welcome to Vesk Redav">
        <source>Welcome to Vesk Redav</source>
        <translation>Welcome to Vesk Redav</translation>
    </message>
    <message id="Sign in to keep your settings in sync on all your devices.">
        <source>Sign in to keep your settings in sync on all your devices.</source>
        <translation>Sign in to keep your settings in sync on all your devices.</translation>
    </message>
    <message id="Sign In to Continue">
        <source>Sign In to Continue</source>
        <translation>Sign In to Continue</translation>
    </message>
    <message id="Vesk Redav - Family Safe, Private, Ads Free">
        <source>Vesk Redav - Family Safe, Private, Ads Free</source>
        <translation>Vesk Redav - Family Safe, Private, Ads Free</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="Parent: enter the lock PIN to remove supervision">
        <source>Parent: enter the lock PIN to remove supervision</source>
        <translation>Parent: enter the lock PIN to remove supervision</translation>
    </message>
    <message id="This computer is removed from your child's account and its filter settings are deleted.">
        <source>This computer is removed from your child's account and its filter settings are deleted.</source>
        <translation>This computer is removed from your child's account and its filter settings are deleted.</translation>
    </message>
    <message id="Sign out and erase this computer?">
        <source>Sign out and erase this computer?</source>
        <translation>Sign out and erase this computer?</translation>
    </message>
    <message id="Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered.">
        <source>Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered.</source>
        <translation>Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered.</translation>
    </message>
    <message id="Sign Out and Erase">
        <source>Sign Out and Erase</source>
        <translation>Sign Out and Erase</translation>
    </message>
    <message id="Uninstall Protection Active">
        <source>Uninstall Protection Active</source>
        <translation>Uninstall Protection Active</translation>
    </message>
    <message id="Disable Uninstall Protection before logging out.">
        <source>Disable Uninstall Protection before logging out.</source>
        <translation>Disable Uninstall Protection before logging out.</translation>
    </message>
    <message id="Share Vesk Redav with your friends and family.">
        <source>Share Vesk Redav with your friends and family.</source>
        <translation>Share Vesk Redav with your friends and family.</translation>
    </message>
    <message id="Open in Browser">
        <source>Open in Browser</source>
        <translation>Open in Browser</translation>
    </message>
    <message id="Checking your deletion request…">
        <source>Checking your deletion request…</source>
        <translation>Checking your deletion request…</translation>
    </message>
    <message id="Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.">
        <source>Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.</source>
        <translation>Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.</translation>
    </message>
    <message id="Choose Light even while your desktop stays in dark mode.">
        <source>Choose Light even while your desktop stays in dark mode.</source>
        <translation>Choose Light even while your desktop stays in dark mode.</translation>
    </message>
    <message id="Match System">
        <source>Match System</source>
        <translation>Match System</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message id="What is your daily average Screen Time?">
        <source>What is your daily average Screen Time?</source>
        <translation>What is your daily average Screen Time?</translation>
    </message>
    <message id="On your computer only. Your best guess is ok.">
        <source>On your computer only. Your best guess is ok.</source>
        <translation>On your computer only. Your best guess is ok.</translation>
    </message>
    <message id="How old are you?">
        <source>How old are you?</source>
        <translation>How old are you?</translation>
    </message>
    <message id="So we can suggest the best setup for you.">
        <source>So we can suggest the best setup for you.</source>
        <translation>So we can suggest the best setup for you.</translation>
    </message>
    <message id="Under 3 hours">
        <source>Under 3 hours</source>
        <translation>Under 3 hours</translation>
    </message>
    <message id="3-6 hours">
        <source>3-6 hours</source>
        <translation>3-6 hours</translation>
    </message>
    <message id="6-9 hours">
        <source>6-9 hours</source>
        <translation>6-9 hours</translation>
    </message>
    <message id="More than 9 hours">
        <source>More than 9 hours</source>
        <translation>More than 9 hours</translation>
    </message>
    <message id="Under 25">
        <source>Under 25</source>
        <translation>Under 25</translation>
    </message>
    <message id="25 - 40">
        <source>25 - 40</source>
        <translation>25 - 40</translation>
    </message>
    <message id="40 - 60">
        <source>40 - 60</source>
        <translation>40 - 60</translation>
    </message>
    <message id="Over 60">
        <source>Over 60</source>
        <translation>Over 60</translation>
    </message>
    <message id="Calculating">
        <source>Calculating</source>
        <translation>Calculating</translation>
    </message>
    <message id="Preparing report...">
        <source>Preparing report...</source>
        <translation>Preparing report...</translation>
    </message>
    <message id="The bad news is that you'll spend continuous">
        <source>The bad news is that you'll spend continuous</source>
        <translation>The bad news is that you'll spend continuous</translation>
    </message>
    <message id=" %lld ">
        <source> %lld </source>
        <translation> %lld </translation>
    </message>
    <message id="days worth of time on your computer this year. Meaning that you're on track to spend">
        <source>days worth of time on your computer this year. Meaning that you're on track to spend</source>
        <translation>days worth of time on your computer this year. Meaning that you're on track to spend</translation>
    </message>
    <message id="%lld years">
        <source>%lld years</source>
        <translation>%lld years</translation>
    </message>
    <message id="worth of time of your life looking down at your computer. Yep, you read this right.">
        <source>worth of time of your life looking down at your computer. Yep, you read this right.</source>
        <translation>worth of time of your life looking down at your computer. Yep, you read this right.</translation>
    </message>
    <message id="Projection of your current Screen Time habits, based on an average 16 waking hours each day.">
        <source>Projection of your current Screen Time habits, based on an average 16 waking hours each day.</source>
        <translation>Projection of your current Screen Time habits, based on an average 16 waking hours each day.</translation>
    </message>
    <message id="The good news is that Vesk Redav can help you get back">
        <source>The good news is that Vesk Redav can help you get back</source>
        <translation>The good news is that Vesk Redav can help you get back</translation>
    </message>
    <message id="%lld years+">
        <source>%lld years+</source>
        <translation>%lld years+</translation>
    </message>
    <message id="of your life free from distractions, and help you achieve your dreams.">
        <source>of your life free from distractions, and help you achieve your dreams.</source>
        <translation>of your life free from distractions, and help you achieve your dreams.</translation>
    </message>
    <message id="Your account deletion is confirmed.">
        <source>Your account deletion is confirmed.</source>
        <translation>Your account deletion is confirmed.</translation>
    </message>
    <message id="Check Again">
        <source>Check Again</source>
        <translation>Check Again</translation>
    </message>
    <message id="%@ - %@">
        <source>%@ - %@</source>
        <translation>%@ - %@</translation>
    </message>
    <message id="%@/day">
        <source>%@/day</source>
        <translation>%@/day</translation>
    </message>
    <message id="%lld URLs blocked">
        <source>%lld URLs blocked</source>
        <translation>%lld URLs blocked</translation>
    </message>
    <message id="%lld apps available">
        <source>%lld apps available</source>
        <translation>%lld apps available</translation>
    </message>
    <message id="Add Apps">
        <source>Add Apps</source>
        <translation>Add Apps</translation>
    </message>
    <message id="Add URLs to Block">
        <source>Add URLs to Block</source>
        <translation>Add URLs to Block</translation>
    </message>
    <message id="App Blocker">
        <source>App Blocker</source>
        <translation>App Blocker</translation>
    </message>
    <message id="Apps with Limits">
        <source>Apps with Limits</source>
        <translation>Apps with Limits</translation>
    </message>
    <message id="Are you sure you want to disable this protection? This may expose your child to potentially harmful content">
        <source>Are you sure you want to disable this protection? This may expose your child to potentially harmful content</source>
        <translation>Are you sure you want to disable this protection? This may expose your child to potentially harmful content</translation>
    </message>
    <message id="Block Apps">
        <source>Block Apps</source>
        <translation>Block Apps</translation>
    </message>
    <message id="Block Custom Sites">
        <source>Block Custom Sites</source>
        <translation>Block Custom Sites</translation>
    </message>
    <message id="Block Facebook">
        <source>Block Facebook</source>
        <translation>Block Facebook</translation>
    </message>
    <message id="Block Instagram">
        <source>Block Instagram</source>
        <translation>Block Instagram</translation>
    </message>
    <message id="Block Reels">
        <source>Block Reels</source>
        <translation>Block Reels</translation>
    </message>
    <message id="Block Risky Words">
        <source>Block Risky Words</source>
        <translation>Block Risky Words</translation>
    </message>
    <message id="Block Search">
        <source>Block Search</source>
        <translation>Block Search</translation>
    </message>
    <message id="Block Shorts">
        <source>Block Shorts</source>
        <translation>Block Shorts</translation>
    </message>
    <message id="Block Social Media Apps">
        <source>Block Social Media Apps</source>
        <translation>Block Social Media Apps</translation>
    </message>
    <message id="Block Status">
        <source>Block Status</source>
        <translation>Block Status</translation>
    </message>
    <message id="Block Telegram">
        <source>Block Telegram</source>
        <translation>Block Telegram</translation>
    </message>
    <message id="Block WhatsApp">
        <source>Block WhatsApp</source>
        <translation>Block WhatsApp</translation>
    </message>
    <message id="Block Youtube">
        <source>Block Youtube</source>
        <translation>Block Youtube</translation>
    </message>
    <message id="Blocked Apps">
        <source>Blocked Apps</source>
        <translation>Blocked Apps</translation>
    </message>
    <message id="Blocked URLs">
        <source>Blocked URLs</source>
        <translation>Blocked URLs</translation>
    </message>
    <message id="Blocking %lld apps">
        <source>Blocking %lld apps</source>
        <translation>Blocking %lld apps</translation>
    </message>
    <message id="Detects and blocks risky content keywords">
        <source>Detects and blocks risky content keywords</source>
        <translation>Detects and blocks risky content keywords</translation>
    </message>
    <message id="Disable Emergency Pause">
        <source>Disable Emergency Pause</source>
        <translation>Disable Emergency Pause</translation>
    </message>
    <message id="Group Block">
        <source>Group Block</source>
        <translation>Group Block</translation>
    </message>
    <message id="Invalid URL">
        <source>Invalid URL</source>
        <translation>Invalid URL</translation>
    </message>
    <message id="No social media apps installed">
        <source>No social media apps installed</source>
        <translation>No social media apps installed</translation>
    </message>
    <message id="Prevent DNS Change">
        <source>Prevent DNS Change</source>
        <translation>Prevent DNS Change</translation>
    </message>
    <message id="Prevent DNS settings from being changed">
        <source>Prevent DNS settings from being changed</source>
        <translation>Prevent DNS settings from being changed</translation>
    </message>
    <message id="Prevent app from being uninstalled">
        <source>Prevent app from being uninstalled</source>
        <translation>Prevent app from being uninstalled</translation>
    </message>
    <message id="Reduce screen time">
        <source>Reduce screen time</source>
        <translation>Reduce screen time</translation>
    </message>
    <message id="Remove the 5-minute emergency pause option">
        <source>Remove the 5-minute emergency pause option</source>
        <translation>Remove the 5-minute emergency pause option</translation>
    </message>
    <message id="Screen Time Limits">
        <source>Screen Time Limits</source>
        <translation>Screen Time Limits</translation>
    </message>
    <message id="The app is not installed on the child device">
        <source>The app is not installed on the child device</source>
        <translation>The app is not installed on the child device</translation>
    </message>
    <message id="Feature enabled">
        <source>Feature enabled</source>
        <translation>Feature enabled</translation>
    </message>
    <message id="Feature disabled">
        <source>Feature disabled</source>
        <translation>Feature disabled</translation>
    </message>
    <message id="Failed to update feature">
        <source>Failed to update feature</source>
        <translation>Failed to update feature</translation>
    </message>
    <message id="Please enter a valid URL">
        <source>Please enter a valid URL</source>
        <translation>Please enter a valid URL</translation>
    </message>
    <message id="This URL is already blocked">
        <source>This URL is already blocked</source>
        <translation>This URL is already blocked</translation>
    </message>
    <message id="Unblock">
        <source>Unblock</source>
        <translation>Unblock</translation>
    </message>
    <message id="Unblock %@">
        <source>Unblock %@</source>
        <translation>Unblock %@</translation>
    </message>
    <message id="Uninstall Prevention">
        <source>Uninstall Prevention</source>
        <translation>Uninstall Prevention</translation>
    </message>
    <message id="URL added to blocked list">
        <source>URL added to blocked list</source>
        <translation>URL added to blocked list</translation>
    </message>
    <message id="Failed to add URL">
        <source>Failed to add URL</source>
        <translation>Failed to add URL</translation>
    </message>
    <message id="URL removed from blocked list">
        <source>URL removed from blocked list</source>
        <translation>URL removed from blocked list</translation>
    </message>
    <message id="Failed to remove URL">
        <source>Failed to remove URL</source>
        <translation>Failed to remove URL</translation>
    </message>
    <message id="App is already blocked">
        <source>App is already blocked</source>
        <translation>App is already blocked</translation>
    </message>
    <message id="App blocked successfully">
        <source>App blocked successfully</source>
        <translation>App blocked successfully</translation>
    </message>
    <message id="Failed to block app">
        <source>Failed to block app</source>
        <translation>Failed to block app</translation>
    </message>
    <message id="App blocked (always)">
        <source>App blocked (always)</source>
        <translation>App blocked (always)</translation>
    </message>
    <message id="Schedule updated successfully">
        <source>Schedule updated successfully</source>
        <translation>Schedule updated successfully</translation>
    </message>
    <message id="Failed to update schedule">
        <source>Failed to update schedule</source>
        <translation>Failed to update schedule</translation>
    </message>
    <message id="App unblocked successfully">
        <source>App unblocked successfully</source>
        <translation>App unblocked successfully</translation>
    </message>
    <message id="Failed to unblock app">
        <source>Failed to unblock app</source>
        <translation>Failed to unblock app</translation>
    </message>
    <message id="Usage limit removed">
        <source>Usage limit removed</source>
        <translation>Usage limit removed</translation>
    </message>
    <message id="Failed to remove usage limit">
        <source>Failed to remove usage limit</source>
        <translation>Failed to remove usage limit</translation>
    </message>
    <message id="This app is blocked. Unblock it before setting a time limit.">
        <source>This app is blocked. Unblock it before setting a time limit.</source>
        <translation>This app is blocked. Unblock it before setting a time limit.</translation>
    </message>
    <message id="Choose a valid time limit">
        <source>Choose a valid time limit</source>
        <translation>Choose a valid time limit</translation>
    </message>
    <message id="Set %1/day limit for %2">
        <source>Set %1/day limit for %2</source>
        <translation>Set %1/day limit for %2</translation>
    </message>
    <message id="Failed to set usage limit">
        <source>Failed to set usage limit</source>
        <translation>Failed to set usage limit</translation>
    </message>
    <message id="Screen time limits disabled">
        <source>Screen time limits disabled</source>
        <translation>Screen time limits disabled</translation>
    </message>
    <message id="Choose an app and how to block it">
        <source>Choose an app and how to block it</source>
        <translation>Choose an app and how to block it</translation>
    </message>
    <message id="Choose a valid schedule">
        <source>Choose a valid schedule</source>
        <translation>Choose a valid schedule</translation>
    </message>
    <message id="Social">
        <source>Social</source>
        <translation>Social</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="Add Child">
        <source>Add Child</source>
        <translation>Add Child</translation>
    </message>
    <message id="Unknown Device">
        <source>Unknown Device</source>
        <translation>Unknown Device</translation>
    </message>
    <message id="Set up your child&#x27;s device">
        <source>Set up your child's device</source>
        <translation>Set up your child's device</translation>
    </message>
    <message id="Do these steps on their device to get a 6-digit code.">
        <source>Do these steps on their device to get a 6-digit code.</source>
        <translation>Do these steps on their device to get a 6-digit code.</translation>
    </message>
    <message id="Install Vesk Redav">
        <source>Install Vesk Redav</source>
        <translation>Install Vesk Redav</translation>
    </message>
    <message id="Get the app on your child&#x27;s device.">
        <source>Get the app on your child's device.</source>
        <translation>Get the app on your child's device.</translation>
    </message>
    <message id="Select the child device option">
        <source>Select the child device option</source>
        <translation>Select the child device option</translation>
    </message>
    <message id="Pick it when the app first opens.">
        <source>Pick it when the app first opens.</source>
        <translation>Pick it when the app first opens.</translation>
    </message>
    <message id="Add a name and parent PIN">
        <source>Add a name and parent PIN</source>
        <translation>Add a name and parent PIN</translation>
    </message>
    <message id="Then tap Get a code.">
        <source>Then tap Get a code.</source>
        <translation>Then tap Get a code.</translation>
    </message>
    <message id="I have got the code">
        <source>I have got the code</source>
        <translation>I have got the code</translation>
    </message>
    <message id="LOADING">
        <source>LOADING</source>
        <translation>LOADING</translation>
    </message>
    <message id="DNS Protection">
        <source>DNS Protection</source>
        <translation>DNS Protection</translation>
    </message>
    <message id="Not configured">
        <source>Not configured</source>
        <translation>Not configured</translation>
    </message>
    <message id="Permissions">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="Sync">
        <source>Sync</source>
        <translation>Sync</translation>
    </message>
    <message id="Required">
        <source>Required</source>
        <translation>Required</translation>
    </message>
    <message id="Installed Apps">
        <source>Installed Apps</source>
        <translation>Installed Apps</translation>
    </message>
    <message id="Updated: %@">
        <source>Updated: %@</source>
        <translation>Updated: %@</translation>
    </message>
    <message id="%lld apps">
        <source>%lld apps</source>
        <translation>%lld apps</translation>
    </message>
    <message id="Protect Your Child Digital Life">
        <source>Protect Your Child Digital Life</source>
        <translation>Protect Your Child Digital Life</translation>
    </message>
    <message id="Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.">
        <source>Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.</source>
        <translation>Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.</translation>
    </message>
    <message id="Add Child Device">
        <source>Add Child Device</source>
        <translation>Add Child Device</translation>
    </message>
    <message id="What you can do:">
        <source>What you can do:</source>
        <translation>What you can do:</translation>
    </message>
    <message id="Social Media Protection">
        <source>Social Media Protection</source>
        <translation>Social Media Protection</translation>
    </message>
    <message id="Control access to social platforms and limit screen time">
        <source>Control access to social platforms and limit screen time</source>
        <translation>Control access to social platforms and limit screen time</translation>
    </message>
    <message id="Block specific apps or entire app categories">
        <source>Block specific apps or entire app categories</source>
        <translation>Block specific apps or entire app categories</translation>
    </message>
    <message id="Website Filtering">
        <source>Website Filtering</source>
        <translation>Website Filtering</translation>
    </message>
    <message id="Block harmful websites and inappropriate content">
        <source>Block harmful websites and inappropriate content</source>
        <translation>Block harmful websites and inappropriate content</translation>
    </message>
    <message id="Device Security">
        <source>Device Security</source>
        <translation>Device Security</translation>
    </message>
    <message id="Prevent DNS changes and app uninstallation">
        <source>Prevent DNS changes and app uninstallation</source>
        <translation>Prevent DNS changes and app uninstallation</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="Try again">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <message id="Emergency&#10;Codes">
        <source>Emergency
Codes</source>
        <translation>Emergency
Codes</translation>
    </message>
    <message id="Manage&#10;Accounts">
        <source>Manage
Accounts</source>
        <translation>Manage
Accounts</translation>
    </message>
    <message id="Blocking social media apps">
        <source>Blocking social media apps</source>
        <translation>Blocking social media apps</translation>
    </message>
    <message id="Blocks the social media apps the device has">
        <source>Blocks the social media apps the device has</source>
        <translation>Blocks the social media apps the device has</translation>
    </message>
    <message id="Choose apps">
        <source>Choose apps</source>
        <translation>Choose apps</translation>
    </message>
    <message id="Choose websites">
        <source>Choose websites</source>
        <translation>Choose websites</translation>
    </message>
    <message id="Websites Blocked">
        <source>Websites Blocked</source>
        <translation>Websites Blocked</translation>
    </message>
    <message id="Apps Blocked">
        <source>Apps Blocked</source>
        <translation>Apps Blocked</translation>
    </message>
    <message id="%1 websites">
        <source>%1 websites</source>
        <translation>%1 websites</translation>
    </message>
    <message id="%1 apps">
        <source>%1 apps</source>
        <translation>%1 apps</translation>
    </message>
    <message id="For this long">
        <source>For this long</source>
        <translation>For this long</translation>
    </message>
    <message id="Each day">
        <source>Each day</source>
        <translation>Each day</translation>
    </message>
    <message id="Finish setup on the child&#x27;s device to start time limits.">
        <source>Finish setup on the child's device to start time limits.</source>
        <translation>Finish setup on the child's device to start time limits.</translation>
    </message>
    <message id="Starts">
        <source>Starts</source>
        <translation>Starts</translation>
    </message>
    <message id="Ends">
        <source>Ends</source>
        <translation>Ends</translation>
    </message>
    <message id="Covers midnight to %1 and %2 to midnight on each chosen day">
        <source>Covers midnight to %1 and %2 to midnight on each chosen day</source>
        <translation>Covers midnight to %1 and %2 to midnight on each chosen day</translation>
    </message>
    <message id="Times follow the clock on your child&#x27;s device">
        <source>Times follow the clock on your child's device</source>
        <translation>Times follow the clock on your child's device</translation>
    </message>
    <message id="Delete Rule">
        <source>Delete Rule</source>
        <translation>Delete Rule</translation>
    </message>
    <message id="Until I stop it">
        <source>Until I stop it</source>
        <translation>Until I stop it</translation>
    </message>
    <message id="Now">
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message id="e.g. 30m">
        <source>e.g. 30m</source>
        <translation>e.g. 30m</translation>
    </message>
    <message id="Schedule">
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message id="e.g. 9–5, Daily">
        <source>e.g. 9–5, Daily</source>
        <translation>e.g. 9–5, Daily</translation>
    </message>
    <message id="Time Limit">
        <source>Time Limit</source>
        <translation>Time Limit</translation>
    </message>
    <message id="e.g. 1h a day">
        <source>e.g. 1h a day</source>
        <translation>e.g. 1h a day</translation>
    </message>
    <message id="Website Blocker">
        <source>Website Blocker</source>
        <translation>Website Blocker</translation>
    </message>
    <message id="The internet filter is not running on this device. Websites are not blocked right now.">
        <source>The internet filter is not running on this device. Websites are not blocked right now.</source>
        <translation>The internet filter is not running on this device. Websites are not blocked right now.</translation>
    </message>
    <message id="Screen Time is off on this device. Timed app rules block all the time until it is turned on again.">
        <source>Screen Time is off on this device. Timed app rules block all the time until it is turned on again.</source>
        <translation>Screen Time is off on this device. Timed app rules block all the time until it is turned on again.</translation>
    </message>
    <message id="Create New">
        <source>Create New</source>
        <translation>Create New</translation>
    </message>
    <message id="Your rules">
        <source>Your rules</source>
        <translation>Your rules</translation>
    </message>
    <message id="No rules yet. Create one above.">
        <source>No rules yet. Create one above.</source>
        <translation>No rules yet. Create one above.</translation>
    </message>
    <message id="%1 left">
        <source>%1 left</source>
        <translation>%1 left</translation>
    </message>
    <message id="On until %1">
        <source>On until %1</source>
        <translation>On until %1</translation>
    </message>
    <message id="Starts %1">
        <source>Starts %1</source>
        <translation>Starts %1</translation>
    </message>
    <message id="%1 a day">
        <source>%1 a day</source>
        <translation>%1 a day</translation>
    </message>
    <message id="Always blocked">
        <source>Always blocked</source>
        <translation>Always blocked</translation>
    </message>
    <message id="This was changed somewhere else. Check it and try again.">
        <source>This was changed somewhere else. Check it and try again.</source>
        <translation>This was changed somewhere else. Check it and try again.</translation>
    </message>
    <message id="Could not save. Please try again.">
        <source>Could not save. Please try again.</source>
        <translation>Could not save. Please try again.</translation>
    </message>
    <message id="Location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="Yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="Share location">
        <source>Share location</source>
        <translation>Share location</translation>
    </message>
    <message id="Kept for 7 days">
        <source>Kept for 7 days</source>
        <translation>Kept for 7 days</translation>
    </message>
    <message id="Off: the device does not read its location">
        <source>Off: the device does not read its location</source>
        <translation>Off: the device does not read its location</translation>
    </message>
    <message id="Check every">
        <source>Check every</source>
        <translation>Check every</translation>
    </message>
    <message id="Track now">
        <source>Track now</source>
        <translation>Track now</translation>
    </message>
    <message id="Locating…">
        <source>Locating…</source>
        <translation>Locating…</translation>
    </message>
    <message id="Couldn&#x27;t reach the device">
        <source>Couldn't reach the device</source>
        <translation>Couldn't reach the device</translation>
    </message>
    <message id="No location yet">
        <source>No location yet</source>
        <translation>No location yet</translation>
    </message>
    <message id="Accurate to %lld m">
        <source>Accurate to %lld m</source>
        <translation>Accurate to %lld m</translation>
    </message>
    <message id="%lld points">
        <source>%lld points</source>
        <translation>%lld points</translation>
    </message>
    <message id="%lld m">
        <source>%lld m</source>
        <translation>%lld m</translation>
    </message>
    <message id="%lld km">
        <source>%lld km</source>
        <translation>%lld km</translation>
    </message>
    <message id="%lld sec. ago">
        <source>%lld sec. ago</source>
        <translation>%lld sec. ago</translation>
    </message>
    <message id="%lld min. ago">
        <source>%lld min. ago</source>
        <translation>%lld min. ago</translation>
    </message>
    <message id="%lld hr. ago">
        <source>%lld hr. ago</source>
        <translation>%lld hr. ago</translation>
    </message>
    <message id="%lld days ago">
        <source>%lld days ago</source>
        <translation>%lld days ago</translation>
    </message>
    <message id="Location isn&#x27;t allowed on the child&#x27;s device. Open Vesk Redav there and tap &quot;Allow location&quot;, then choose Always.">
        <source>Location isn't allowed on the child's device. Open Vesk Redav there and tap "Allow location", then choose Always.</source>
        <translation>Location isn't allowed on the child's device. Open Vesk Redav there and tap "Allow location", then choose Always.</translation>
    </message>
    <message id="Turn on Precise Location on the child&#x27;s device">
        <source>Turn on Precise Location on the child's device</source>
        <translation>Turn on Precise Location on the child's device</translation>
    </message>
    <message id="Waiting for the child&#x27;s device. If this stays, update Vesk Redav there.">
        <source>Waiting for the child's device. If this stays, update Vesk Redav there.</source>
        <translation>Waiting for the child's device. If this stays, update Vesk Redav there.</translation>
    </message>
    <message id="Management profile">
        <source>Management profile</source>
        <translation>Management profile</translation>
    </message>
    <message id="Lets you manage this device">
        <source>Lets you manage this device</source>
        <translation>Lets you manage this device</translation>
    </message>
    <message id="Internet filter">
        <source>Internet filter</source>
        <translation>Internet filter</translation>
    </message>
    <message id="Blocks websites and pauses the internet">
        <source>Blocks websites and pauses the internet</source>
        <translation>Blocks websites and pauses the internet</translation>
    </message>
    <message id="Screen Time access">
        <source>Screen Time access</source>
        <translation>Screen Time access</translation>
    </message>
    <message id="Hides blocked apps">
        <source>Hides blocked apps</source>
        <translation>Hides blocked apps</translation>
    </message>
    <message id="App opened on the device">
        <source>App opened on the device</source>
        <translation>App opened on the device</translation>
    </message>
    <message id="Needed once after setup">
        <source>Needed once after setup</source>
        <translation>Needed once after setup</translation>
    </message>
    <message id="Strong">
        <source>Strong</source>
        <translation>Strong</translation>
    </message>
    <message id="Moderate">
        <source>Moderate</source>
        <translation>Moderate</translation>
    </message>
    <message id="Weak">
        <source>Weak</source>
        <translation>Weak</translation>
    </message>
    <message id="%lld day ago">
        <source>%lld day ago</source>
        <translation>%lld day ago</translation>
    </message>
    <message id="%lld wk. ago">
        <source>%lld wk. ago</source>
        <translation>%lld wk. ago</translation>
    </message>
    <message id="%lld mo. ago">
        <source>%lld mo. ago</source>
        <translation>%lld mo. ago</translation>
    </message>
    <message id="%lld yr. ago">
        <source>%lld yr. ago</source>
        <translation>%lld yr. ago</translation>
    </message>
    <message id="now">
        <source>now</source>
        <translation>now</translation>
    </message>
    <message id="yesterday">
        <source>yesterday</source>
        <translation>yesterday</translation>
    </message>
    <message id="last week">
        <source>last week</source>
        <translation>last week</translation>
    </message>
    <message id="Updated ">
        <source>Updated </source>
        <translation>Updated </translation>
    </message>
    <message id="Needs permission on the child&#x27;s device">
        <source>Needs permission on the child's device</source>
        <translation>Needs permission on the child's device</translation>
    </message>
    <message id="Block Internet">
        <source>Block Internet</source>
        <translation>Block Internet</translation>
    </message>
    <message id="Block App Installs">
        <source>Block App Installs</source>
        <translation>Block App Installs</translation>
    </message>
    <message id="Emergency Codes">
        <source>Emergency Codes</source>
        <translation>Emergency Codes</translation>
    </message>
    <message id="active">
        <source>active</source>
        <translation>active</translation>
    </message>
    <message id="%lld off">
        <source>%lld off</source>
        <translation>%lld off</translation>
    </message>
    <message id="All on">
        <source>All on</source>
        <translation>All on</translation>
    </message>
    <message id="Setup is not finished">
        <source>Setup is not finished</source>
        <translation>Setup is not finished</translation>
    </message>
    <message id="Open VeskRuzav on the child&#x27;s device to finish setup. Until then nothing is blocked on it.">
        <source>Open VeskRuzav on the child's device to finish setup. Until then nothing is blocked on it.</source>
        <translation>Open VeskRuzav on the child's device to finish setup. Until then nothing is blocked on it.</translation>
    </message>
    <message id="Last report: ">
        <source>Last report: </source>
        <translation>Last report: </translation>
    </message>
    <message id="Seen ">
        <source>Seen </source>
        <translation>Seen </translation>
    </message>
    <message id="last month">
        <source>last month</source>
        <translation>last month</translation>
    </message>
    <message id="last year">
        <source>last year</source>
        <translation>last year</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="Back to now">
        <source>Back to now</source>
        <translation>Back to now</translation>
    </message>
    <message id="Set your location">
        <source>Set your location</source>
        <translation>Set your location</translation>
    </message>
    <message id="Prayer times are calculated on this computer from your location. Nothing is tracked.">
        <source>Prayer times are calculated on this computer from your location. Nothing is tracked.</source>
        <translation>Prayer times are calculated on this computer from your location. Nothing is tracked.</translation>
    </message>
    <message id="Detect my location">
        <source>Detect my location</source>
        <translation>Detect my location</translation>
    </message>
    <message id="Enter manually">
        <source>Enter manually</source>
        <translation>Enter manually</translation>
    </message>
    <message id="Waqt ends in">
        <source>Waqt ends in</source>
        <translation>Waqt ends in</translation>
    </message>
    <message id="Waqt starts in">
        <source>Waqt starts in</source>
        <translation>Waqt starts in</translation>
    </message>
    <message id="Fajr">
        <source>Fajr</source>
        <translation>Fajr</translation>
    </message>
    <message id="Prohibited Time">
        <source>Prohibited Time</source>
        <translation>Prohibited Time</translation>
    </message>
    <message id="Duha">
        <source>Duha</source>
        <translation>Duha</translation>
    </message>
    <message id="Dhuhr">
        <source>Dhuhr</source>
        <translation>Dhuhr</translation>
    </message>
    <message id="Jumu&#x27;ah">
        <source>Jumu'ah</source>
        <translation>Jumu'ah</translation>
    </message>
    <message id="Asr">
        <source>Asr</source>
        <translation>Asr</translation>
    </message>
    <message id="Maghrib">
        <source>Maghrib</source>
        <translation>Maghrib</translation>
    </message>
    <message id="Isha">
        <source>Isha</source>
        <translation>Isha</translation>
    </message>
    <message id="Open Vesk Redav to set your location">
        <source>Open Vesk Redav to set your location</source>
        <translation>Open Vesk Redav to set your location</translation>
    </message>
    <message id="%1 hr, %2 min">
        <source>%1 hr, %2 min</source>
        <translation>%1 hr, %2 min</translation>
    </message>
    <message id="%1 hr">
        <source>%1 hr</source>
        <translation>%1 hr</translation>
    </message>
    <message id="%1 min">
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message id="Small">
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message id="Medium">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="Quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="Tahajjut">
        <source>Tahajjut</source>
        <translation>Tahajjut</translation>
    </message>
    <message id="%@ : Prayer time started @ %@">
        <source>%@ : Prayer time started @ %@</source>
        <translation>%@ : Prayer time started @ %@</translation>
    </message>
    <message id="%@ : Prayer time ended @ %@">
        <source>%@ : Prayer time ended @ %@</source>
        <translation>%@ : Prayer time ended @ %@</translation>
    </message>
    <message id="Use miswak and perform ablution. Prepare for prayer.">
        <source>Use miswak and perform ablution. Prepare for prayer.</source>
        <translation>Use miswak and perform ablution. Prepare for prayer.</translation>
    </message>
    <message id="Choose a place for prayer times first.">
        <source>Choose a place for prayer times first.</source>
        <translation>Choose a place for prayer times first.</translation>
    </message>
    <message id="Adhan — Makkah">
        <source>Adhan — Makkah</source>
        <translation>Adhan — Makkah</translation>
    </message>
    <message id="Adhan — Madinah">
        <source>Adhan — Madinah</source>
        <translation>Adhan — Madinah</translation>
    </message>
    <message id="Beep">
        <source>Beep</source>
        <translation>Beep</translation>
    </message>
    <message id="System sound">
        <source>System sound</source>
        <translation>System sound</translation>
    </message>
    <message id="Silent">
        <source>Silent</source>
        <translation>Silent</translation>
    </message>
    <message id="Search city">
        <source>Search city</source>
        <translation>Search city</translation>
    </message>
    <message id="Preparing city list…">
        <source>Preparing city list…</source>
        <translation>Preparing city list…</translation>
    </message>
    <message id="No cities found">
        <source>No cities found</source>
        <translation>No cities found</translation>
    </message>
    <message id="Suggestions">
        <source>Suggestions</source>
        <translation>Suggestions</translation>
    </message>
    <message id="Prayer Settings">
        <source>Prayer Settings</source>
        <translation>Prayer Settings</translation>
    </message>
    <message id="Calculation method">
        <source>Calculation method</source>
        <translation>Calculation method</translation>
    </message>
    <message id="Asr (madhab)">
        <source>Asr (madhab)</source>
        <translation>Asr (madhab)</translation>
    </message>
    <message id="Hanafi">
        <source>Hanafi</source>
        <translation>Hanafi</translation>
    </message>
    <message id="Standard (Shafi&#x27;i, Maliki, Hanbali)">
        <source>Standard (Shafi'i, Maliki, Hanbali)</source>
        <translation>Standard (Shafi'i, Maliki, Hanbali)</translation>
    </message>
    <message id="Hijri date">
        <source>Hijri date</source>
        <translation>Hijri date</translation>
    </message>
    <message id="%1 managed">
        <source>%1 managed</source>
        <translation>%1 managed</translation>
    </message>
    <message id="Moon calculation">
        <source>Moon calculation</source>
        <translation>Moon calculation</translation>
    </message>
    <message id="Day adjustment">
        <source>Day adjustment</source>
        <translation>Day adjustment</translation>
    </message>
    <message id="Hijri date changes">
        <source>Hijri date changes</source>
        <translation>Hijri date changes</translation>
    </message>
    <message id="At midnight">
        <source>At midnight</source>
        <translation>At midnight</translation>
    </message>
    <message id="After sunset">
        <source>After sunset</source>
        <translation>After sunset</translation>
    </message>
    <message id="Notifications">
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message id="Prayer reminders">
        <source>Prayer reminders</source>
        <translation>Prayer reminders</translation>
    </message>
    <message id="Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.">
        <source>Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.</source>
        <translation>Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.</translation>
    </message>
    <message id="Send test notification">
        <source>Send test notification</source>
        <translation>Send test notification</translation>
    </message>
    <message id="Sound">
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message id="Prayer notifications?">
        <source>Prayer notifications?</source>
        <translation>Prayer notifications?</translation>
    </message>
    <message id="Turn On Notifications">
        <source>Turn On Notifications</source>
        <translation>Turn On Notifications</translation>
    </message>
    <message id="Not Now">
        <source>Not Now</source>
        <translation>Not Now</translation>
    </message>
    <message id="Decrease">
        <source>Decrease</source>
        <translation>Decrease</translation>
    </message>
    <message id="Increase">
        <source>Increase</source>
        <translation>Increase</translation>
    </message>
    <message id="Couldn&#x27;t find your location. Check Location Services, or enter it manually.">
        <source>Couldn't find your location. Check Location Services, or enter it manually.</source>
        <translation>Couldn't find your location. Check Location Services, or enter it manually.</translation>
    </message>
    <message id="Previous month">
        <source>Previous month</source>
        <translation>Previous month</translation>
    </message>
    <message id="Next month">
        <source>Next month</source>
        <translation>Next month</translation>
    </message>
    <message id="Select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="Mark what you completed with this prayer.">
        <source>Mark what you completed with this prayer.</source>
        <translation>Mark what you completed with this prayer.</translation>
    </message>
    <message id="More information">
        <source>More information</source>
        <translation>More information</translation>
    </message>
    <message id="Couldn&apos;t save this tick. Try again.">
        <source>Couldn&apos;t save this tick. Try again.</source>
        <translation>Couldn&apos;t save this tick. Try again.</translation>
    </message>
    <message id="Translation">
        <source>Translation</source>
        <translation>Translation</translation>
    </message>
    <message id="Create Custom Habit">
        <source>Create Custom Habit</source>
        <translation>Create Custom Habit</translation>
    </message>
    <message id="All habits added!">
        <source>All habits added!</source>
        <translation>All habits added!</translation>
    </message>
    <message id="You&apos;ve added all available habits to your tracker.">
        <source>You&apos;ve added all available habits to your tracker.</source>
        <translation>You&apos;ve added all available habits to your tracker.</translation>
    </message>
    <message id="Couldn&apos;t add the habit. Try again.">
        <source>Couldn&apos;t add the habit. Try again.</source>
        <translation>Couldn&apos;t add the habit. Try again.</translation>
    </message>
    <message id="Habit name">
        <source>Habit name</source>
        <translation>Habit name</translation>
    </message>
    <message id="Create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="Couldn&apos;t save your habit. Try again.">
        <source>Couldn&apos;t save your habit. Try again.</source>
        <translation>Couldn&apos;t save your habit. Try again.</translation>
    </message>
    <message id="Daily Goals">
        <source>Daily Goals</source>
        <translation>Daily Goals</translation>
    </message>
    <message id="Ready to start your day?">
        <source>Ready to start your day?</source>
        <translation>Ready to start your day?</translation>
    </message>
    <message id="Tap to begin">
        <source>Tap to begin</source>
        <translation>Tap to begin</translation>
    </message>
    <message id="MashaAllah! All done!">
        <source>MashaAllah! All done!</source>
        <translation>MashaAllah! All done!</translation>
    </message>
    <message id="Perfect day! ⭐">
        <source>Perfect day! ⭐</source>
        <translation>Perfect day! ⭐</translation>
    </message>
    <message id="Almost there!">
        <source>Almost there!</source>
        <translation>Almost there!</translation>
    </message>
    <message id="Just a little more! 🏆">
        <source>Just a little more! 🏆</source>
        <translation>Just a little more! 🏆</translation>
    </message>
    <message id="You&apos;re doing great today!">
        <source>You&apos;re doing great today!</source>
        <translation>You&apos;re doing great today!</translation>
    </message>
    <message id="Keep it up! 🔥">
        <source>Keep it up! 🔥</source>
        <translation>Keep it up! 🔥</translation>
    </message>
    <message id="Making progress!">
        <source>Making progress!</source>
        <translation>Making progress!</translation>
    </message>
    <message id="You&apos;re building momentum! 🌟">
        <source>You&apos;re building momentum! 🌟</source>
        <translation>You&apos;re building momentum! 🌟</translation>
    </message>
    <message id="Good start!">
        <source>Good start!</source>
        <translation>Good start!</translation>
    </message>
    <message id="Keep going! 💪">
        <source>Keep going! 💪</source>
        <translation>Keep going! 💪</translation>
    </message>
    <message id="category.prayers">
        <source>category.prayers</source>
        <translation>Prayers</translation>
    </message>
    <message id="category.spiritual_growth">
        <source>category.spiritual_growth</source>
        <translation>Spiritual Growth</translation>
    </message>
    <message id="category.kindness">
        <source>category.kindness</source>
        <translation>Kindness</translation>
    </message>
    <message id="category.family_relationships">
        <source>category.family_relationships</source>
        <translation>Family &amp; Relationships</translation>
    </message>
    <message id="category.personal_development">
        <source>category.personal_development</source>
        <translation>Personal Development</translation>
    </message>
    <message id="category.health_wellness">
        <source>category.health_wellness</source>
        <translation>Health &amp; Wellness</translation>
    </message>
    <message id="category.productivity">
        <source>category.productivity</source>
        <translation>Productivity</translation>
    </message>
    <message id="category.voluntary_worship">
        <source>category.voluntary_worship</source>
        <translation>Voluntary Worship</translation>
    </message>
    <message id="habit.fajr_prayer">
        <source>habit.fajr_prayer</source>
        <translation>Fajr</translation>
    </message>
    <message id="habit.dhuhr_prayer">
        <source>habit.dhuhr_prayer</source>
        <translation>Dhuhr</translation>
    </message>
    <message id="habit.asr_prayer">
        <source>habit.asr_prayer</source>
        <translation>Asr</translation>
    </message>
    <message id="habit.maghrib_prayer">
        <source>habit.maghrib_prayer</source>
        <translation>Maghrib</translation>
    </message>
    <message id="habit.ishaa_prayer">
        <source>habit.ishaa_prayer</source>
        <translation>Isha</translation>
    </message>
    <message id="habit.morning_adhkar">
        <source>habit.morning_adhkar</source>
        <translation>Morning Adhkar</translation>
    </message>
    <message id="habit.evening_adhkar">
        <source>habit.evening_adhkar</source>
        <translation>Evening Adhkar</translation>
    </message>
    <message id="habit.read_quran">
        <source>habit.read_quran</source>
        <translation>Read Quran</translation>
    </message>
    <message id="habit.dua_for_others">
        <source>habit.dua_for_others</source>
        <translation>Make Dua for Others</translation>
    </message>
    <message id="habit.seek_forgiveness">
        <source>habit.seek_forgiveness</source>
        <translation>Seek Forgiveness</translation>
    </message>
    <message id="habit.reflect_on_actions">
        <source>habit.reflect_on_actions</source>
        <translation>Reflect on Your Actions</translation>
    </message>
    <message id="habit.practice_gratitude">
        <source>habit.practice_gratitude</source>
        <translation>Practice Gratitude</translation>
    </message>
    <message id="habit.smile_at_someone">
        <source>habit.smile_at_someone</source>
        <translation>Smile at Someone</translation>
    </message>
    <message id="habit.household_chores">
        <source>habit.household_chores</source>
        <translation>Help with Household Chores</translation>
    </message>
    <message id="habit.feed_the_hungry">
        <source>habit.feed_the_hungry</source>
        <translation>Feed the Hungry</translation>
    </message>
    <message id="habit.give_charity">
        <source>habit.give_charity</source>
        <translation>Give Charity</translation>
    </message>
    <message id="habit.check_on_elderly">
        <source>habit.check_on_elderly</source>
        <translation>Check on the Elderly</translation>
    </message>
    <message id="habit.remove_harm_from_path">
        <source>habit.remove_harm_from_path</source>
        <translation>Remove Harm from the Path</translation>
    </message>
    <message id="habit.time_with_parents">
        <source>habit.time_with_parents</source>
        <translation>Spend Time with Parents</translation>
    </message>
    <message id="habit.play_with_children">
        <source>habit.play_with_children</source>
        <translation>Play with Children</translation>
    </message>
    <message id="habit.express_love_spouse">
        <source>habit.express_love_spouse</source>
        <translation>Express Love to Your Spouse</translation>
    </message>
    <message id="habit.call_distant_relatives">
        <source>habit.call_distant_relatives</source>
        <translation>Call Distant Relatives</translation>
    </message>
    <message id="habit.resolve_conflicts">
        <source>habit.resolve_conflicts</source>
        <translation>Resolve Conflicts</translation>
    </message>
    <message id="habit.learn_something_new">
        <source>habit.learn_something_new</source>
        <translation>Learn Something New</translation>
    </message>
    <message id="habit.read_beneficial_book">
        <source>habit.read_beneficial_book</source>
        <translation>Read a Beneficial Book</translation>
    </message>
    <message id="habit.practice_a_skill">
        <source>habit.practice_a_skill</source>
        <translation>Practice a Skill</translation>
    </message>
    <message id="habit.set_daily_goals">
        <source>habit.set_daily_goals</source>
        <translation>Set Daily Goals</translation>
    </message>
    <message id="habit.journal_thoughts">
        <source>habit.journal_thoughts</source>
        <translation>Journal Your Thoughts</translation>
    </message>
    <message id="habit.organize_workspace">
        <source>habit.organize_workspace</source>
        <translation>Organize Your Workspace</translation>
    </message>
    <message id="habit.morning_stretches">
        <source>habit.morning_stretches</source>
        <translation>Morning Stretches</translation>
    </message>
    <message id="habit.drink_water">
        <source>habit.drink_water</source>
        <translation>Drink Water</translation>
    </message>
    <message id="habit.eat_healthy_meals">
        <source>habit.eat_healthy_meals</source>
        <translation>Eat Healthy Meals</translation>
    </message>
    <message id="habit.take_short_walk">
        <source>habit.take_short_walk</source>
        <translation>Take a Short Walk</translation>
    </message>
    <message id="habit.sleep_early">
        <source>habit.sleep_early</source>
        <translation>Sleep Early</translation>
    </message>
    <message id="habit.maintain_good_posture">
        <source>habit.maintain_good_posture</source>
        <translation>Maintain Good Posture</translation>
    </message>
    <message id="habit.plan_tomorrow_today">
        <source>habit.plan_tomorrow_today</source>
        <translation>Plan Tomorrow Today</translation>
    </message>
    <message id="habit.deep_focus_work">
        <source>habit.deep_focus_work</source>
        <translation>Deep Focus Work</translation>
    </message>
    <message id="habit.limit_phone_distractions">
        <source>habit.limit_phone_distractions</source>
        <translation>Limit Phone Distractions</translation>
    </message>
    <message id="habit.complete_priority_task">
        <source>habit.complete_priority_task</source>
        <translation>Complete a Priority Task</translation>
    </message>
    <message id="habit.review_daily_progress">
        <source>habit.review_daily_progress</source>
        <translation>Review Daily Progress</translation>
    </message>
    <message id="habit.take_productive_break">
        <source>habit.take_productive_break</source>
        <translation>Take a Productive Break</translation>
    </message>
    <message id="habit.pray_duha">
        <source>habit.pray_duha</source>
        <translation>Pray Duha</translation>
    </message>
    <message id="habit.pray_tahajjud">
        <source>habit.pray_tahajjud</source>
        <translation>Pray Tahajjud</translation>
    </message>
    <message id="habit.pray_witr">
        <source>habit.pray_witr</source>
        <translation>Pray Witr</translation>
    </message>
    <message id="habit.fast_monday_thursday">
        <source>habit.fast_monday_thursday</source>
        <translation>Fast Monday &amp; Thursday</translation>
    </message>
    <message id="habit.recite_daily_wird">
        <source>habit.recite_daily_wird</source>
        <translation>Recite Your Daily Wird</translation>
    </message>
    <message id="progress.yesterday">
        <source>progress.yesterday</source>
        <translation>Yesterday's Progress</translation>
    </message>
    <message id="progress.date">
        <source>progress.date</source>
        <translation>%1 Progress</translation>
    </message>
    <message id="Prayed in the Masjid">
        <source>Prayed in the Masjid</source>
        <translation>Prayed in the Masjid</translation>
    </message>
    <message id="Prayed Adhkar after Salah">
        <source>Prayed Adhkar after Salah</source>
        <translation>Prayed Adhkar after Salah</translation>
    </message>
    <message id="Recited Ayatul Kursi">
        <source>Recited Ayatul Kursi</source>
        <translation>Recited Ayatul Kursi</translation>
    </message>
    <message id="Masjid">
        <source>Masjid</source>
        <translation>Masjid</translation>
    </message>
    <message id="Adhkar">
        <source>Adhkar</source>
        <translation>Adhkar</translation>
    </message>
    <message id="Ayatul Kursi">
        <source>Ayatul Kursi</source>
        <translation>Ayatul Kursi</translation>
    </message>
    <message id="The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone.">
        <source>The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone.</source>
        <translation>The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone.</translation>
    </message>
    <message id="Sahih al-Bukhari 645, Sahih Muslim 650">
        <source>Sahih al-Bukhari 645, Sahih Muslim 650</source>
        <translation>Sahih al-Bukhari 645, Sahih Muslim 650</translation>
    </message>
    <message id="Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in Paradise every time he goes in the morning or in the evening.">
        <source>Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in Paradise every time he goes in the morning or in the evening.</source>
        <translation>Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in Paradise every time he goes in the morning or in the evening.</translation>
    </message>
    <message id="Sahih al-Bukhari 662, Sahih Muslim 669">
        <source>Sahih al-Bukhari 662, Sahih Muslim 669</source>
        <translation>Sahih al-Bukhari 662, Sahih Muslim 669</translation>
    </message>
    <message id="Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day of Resurrection.">
        <source>Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day of Resurrection.</source>
        <translation>Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day of Resurrection.</translation>
    </message>
    <message id="Sunan Abi Dawud 561">
        <source>Sunan Abi Dawud 561</source>
        <translation>Sunan Abi Dawud 561</translation>
    </message>
    <message id="These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as well as other hadith books.">
        <source>These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as well as other hadith books.</source>
        <translation>These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as well as other hadith books.</translation>
    </message>
    <message id="Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on the earth. Who is it that can intercede with Him except by His permission? He knows what is [presently] before them and what will be after them, and they encompass not a thing of His knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their preservation tires Him not. And He is the Most High, the Most Great.">
        <source>Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on the earth. Who is it that can intercede with Him except by His permission? He knows what is [presently] before them and what will be after them, and they encompass not a thing of His knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their preservation tires Him not. And He is the Most High, the Most Great.</source>
        <translation>Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on the earth. Who is it that can intercede with Him except by His permission? He knows what is [presently] before them and what will be after them, and they encompass not a thing of His knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their preservation tires Him not. And He is the Most High, the Most Great.</translation>
    </message>
    <message id="Surah Al-Baqarah (2:255)">
        <source>Surah Al-Baqarah (2:255)</source>
        <translation>Surah Al-Baqarah (2:255)</translation>
    </message>
    <message id="Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering Paradise except death.">
        <source>Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering Paradise except death.</source>
        <translation>Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering Paradise except death.</translation>
    </message>
    <message id="As-Sunan al-Kubra of an-Nasa&apos;i, authenticated by al-Albani">
        <source>As-Sunan al-Kubra of an-Nasa&apos;i, authenticated by al-Albani</source>
        <translation>As-Sunan al-Kubra of an-Nasa&apos;i, authenticated by al-Albani</translation>
    </message>
    <message id="My Habits">
        <source>My Habits</source>
        <translation>My Habits</translation>
    </message>
    <message id="Couldn&apos;t save your change. Try again.">
        <source>Couldn&apos;t save your change. Try again.</source>
        <translation>Couldn&apos;t save your change. Try again.</translation>
    </message>
    <message id="Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.">
        <source>Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.</source>
        <translation>Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.</translation>
    </message>
    <message id="Add habits to see reports">
        <source>Add habits to see reports</source>
        <translation>Add habits to see reports</translation>
    </message>
    <message id="report_period.week">
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message id="report_period.month">
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message id="report_period.year">
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message id="Met">
        <source>Met</source>
        <translation>Met</translation>
    </message>
    <message id="Best Day">
        <source>Best Day</source>
        <translation>Best Day</translation>
    </message>
    <message id="Total Done">
        <source>Total Done</source>
        <translation>Total Done</translation>
    </message>
    <message id="Best Streak">
        <source>Best Streak</source>
        <translation>Best Streak</translation>
    </message>
    <message id="Best">
        <source>Best</source>
        <translation>Best</translation>
    </message>
    <message id="PERFECT">
        <source>PERFECT</source>
        <translation>PERFECT</translation>
    </message>
    <message id="%lld%">
        <source>%lld%</source>
        <translation>%lld%</translation>
    </message>
    <message id="Prayed in&#10;the Masjid">
        <source>Prayed in
the Masjid</source>
        <translation>Prayed in
the Masjid</translation>
    </message>
    <message id="Prayed Adhkar&#10;after Salah">
        <source>Prayed Adhkar
after Salah</source>
        <translation>Prayed Adhkar
after Salah</translation>
    </message>
    <message id="Recited&#10;Ayatul Kursi">
        <source>Recited
Ayatul Kursi</source>
        <translation>Recited
Ayatul Kursi</translation>
    </message>
    <message id="calendar.days_count">
        <source>%lld days</source>
        <translation>%lld days</translation>
    </message>
    <message id="progress.done_left">
        <source>%lld Done / %lld Left</source>
        <translation>%lld Done / %lld Left</translation>
    </message>
    <message id="This is a mandatory habit">
        <source>This is a mandatory habit</source>
        <translation>This is a mandatory habit</translation>
    </message>
    <message id="Delete Habit">
        <source>Delete Habit</source>
        <translation>Delete Habit</translation>
    </message>
    <message id="Are you sure you want to remove &quot;%@&quot;? All progress will be lost.">
        <source>Are you sure you want to remove &quot;%@&quot;? All progress will be lost.</source>
        <translation>Are you sure you want to remove &quot;%@&quot;? All progress will be lost.</translation>
    </message>
</context>
</TS>
