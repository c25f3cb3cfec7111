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
    // How long a server may take to take the connection, and then to answer the attach, in seconds; 0
    // keeps the client's own defaults (the system's TCP connect, then three minutes).
    int connectTimeoutSeconds = 0;
};
