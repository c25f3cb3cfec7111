#pragma once

#include "data/FbConnectionSettings.h"

#include <QString>
#include <QStringList>

// Makes new databases from db/schema.sql (built into the program). The program itself never creates a
// database; the demo tool and the tests do.
namespace CriadorBanco {
enum class Esquema {
    Atual,  // every column of today
    Antigo, // as installed before ESTAMPA, SKU, PRECO and IMP_ZEBRA existed
};

enum class Gravacao {
    Segura,   // forced writes, as every real database
    Rascunho, // the system flushes when it likes: scratch databases of tests and benchmarks
};

// Creates the file (default character set charset: UTF8, WIN1252 or NONE) and the schema.
void criar(const FbConnectionSettings& settings, Esquema esquema = Esquema::Atual,
           const QString& charset = QStringLiteral("UTF8"), Gravacao gravacao = Gravacao::Segura);
// The statements of a script separated at ";" outside quotes and comments.
QStringList dividirInstrucoes(const QString& script);
QString esquemaSql();
} // namespace CriadorBanco
