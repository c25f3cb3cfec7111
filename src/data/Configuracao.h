#pragma once

#include <QString>

// The installation's settings file, rotulim.ini, read once at start and never written.
// Section [ROTULIM]: PATH_BASE, PATH, CONEXAO, MICRO, SERVIDOR. Section [SERVICOS]: URL_BASE_API.
struct Configuracao
{
    QString pathBase;
    QString path;
    QString conexao;
    QString micro;    // read, no effect
    QString servidor; // read, no effect: the server is named inside PATH_BASE
    QString urlBaseApi;

    // $XDG_CONFIG_HOME/rotulim (by default ~/.config/rotulim): rotulim.ini, credentials.ini and the
    // splash animation live here.
    static QString pasta();
    static QString arquivo();
    static Configuracao ler(const QString& arquivo); // missing keys read as empty text

    // Exactly "Local": the embedded engine. Anything else, empty included: a Firebird server.
    bool conexaoLocal() const;
    // PATH joined directly with the library file name, no separator added.
    QString bibliotecaCliente() const;
};
