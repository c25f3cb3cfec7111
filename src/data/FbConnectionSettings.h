#pragma once

#include <QString>

// Everything an attachment needs. embedded selects the in-process engine; otherwise the database is
// reached through a Firebird server (remote or loopback).
struct FbConnectionSettings
{
    QString libraryFile;
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    bool embedded = false;
};
