<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>Fmt</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Jutro</translation>
    </message>
    <message>
        <source>No deadline</source>
        <translation>Bez terminu</translation>
    </message>
    <message>
        <source>Today %1</source>
        <translation>Dzisiaj %1</translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <translation>Jutro %1</translation>
    </message>
    <message>
        <source>Yesterday %1</source>
        <translation>Wczoraj %1</translation>
    </message>
    <message>
        <source>in %1 h</source>
        <translation>za %1 h</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>za %1 min</translation>
    </message>
    <message>
        <source>Room %1</source>
        <translation>Sala %1</translation>
    </message>
    <message>
        <source>Ends in %1</source>
        <translation>Kończy się za %1</translation>
    </message>
    <message>
        <source>Back in %1</source>
        <translation>Powrót za %1</translation>
    </message>
    <message>
        <source>Starts in %1</source>
        <translation>Zaczyna się za %1</translation>
    </message>
    <message>
        <source>Ends at %1 · in %2</source>
        <translation>Kończy się o %1 · za %2</translation>
    </message>
    <message>
        <source>Back at %1 · in %2</source>
        <translation>Powrót o %1 · za %2</translation>
    </message>
    <message>
        <source>Starts at %1 · in %2</source>
        <translation>Zaczyna się o %1 · za %2</translation>
    </message>
</context>
<context>
    <name>L</name>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minuta</numerusform>
            <numerusform>%n minuty</numerusform>
            <numerusform>%n minut</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n to do</source>
        <translation>
            <numerusform>%n do zrobienia</numerusform>
            <numerusform>%n do zrobienia</numerusform>
            <numerusform>%n do zrobienia</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lessons today</source>
        <translation>
            <numerusform>Dziś %n lekcja</numerusform>
            <numerusform>Dziś %n lekcje</numerusform>
            <numerusform>Dziś %n lekcji</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n things due</source>
        <translation>
            <numerusform>%n zadanie na dziś</numerusform>
            <numerusform>%n zadania na dziś</numerusform>
            <numerusform>%n zadań na dziś</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n assignments</source>
        <translation>
            <numerusform>%n zadanie</numerusform>
            <numerusform>%n zadania</numerusform>
            <numerusform>%n zadań</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <translation>
            <numerusform>za %n dzień</numerusform>
            <numerusform>za %n dni</numerusform>
            <numerusform>za %n dni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subjects</source>
        <translation>
            <numerusform>%n przedmiot</numerusform>
            <numerusform>%n przedmioty</numerusform>
            <numerusform>%n przedmiotów</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n minutę temu</numerusform>
            <numerusform>%n minuty temu</numerusform>
            <numerusform>%n minut temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n godzinę temu</numerusform>
            <numerusform>%n godziny temu</numerusform>
            <numerusform>%n godzin temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>wczoraj</numerusform>
            <numerusform>%n dni temu</numerusform>
            <numerusform>%n dni temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grades</source>
        <translation>
            <numerusform>%n ocena</numerusform>
            <numerusform>%n oceny</numerusform>
            <numerusform>%n ocen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n assignments overdue</source>
        <translation>
            <numerusform>%n zadanie po terminie</numerusform>
            <numerusform>%n zadania po terminie</numerusform>
            <numerusform>%n zadań po terminie</numerusform>
        </translation>
    </message>
    <message>
        <source>Test: %1</source>
        <translation>Sprawdzian: %1</translation>
    </message>
</context>
</TS>
