<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>SettingsCommand</name>
    <message numerus="yes">
        <location filename="../src/settings/SettingsCommand.cpp" line="32"/>
        <source>the settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StoreNotice</name>
    <message numerus="yes">
        <location filename="../src/shell/StoreNotice.cpp" line="15"/>
        <source>Settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
