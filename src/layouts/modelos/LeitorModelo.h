#pragma once

#include "layouts/modelos/ModeloLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Reads a model file (JSON, UTF-8) into a ModeloLayout and checks it: every message names the file, the
// line where it can be found and the field, in the user's words. A model with any message is refused
// whole.
class LeitorModelo
{
public:
    struct Resultado
    {
        std::optional<ModeloLayout> modelo; // empty when erros is not
        QStringList erros;
        QVector<int> linhasDosTipos; // the line of each tipos[i].nome, for messages about a set of models

        bool ok() const { return modelo.has_value(); }
    };

    // arquivo names the file in the messages (its path as the user gave it).
    static Resultado ler(const QByteArray& texto, const QString& arquivo);
    static Resultado lerArquivo(const QString& caminho);

    // "<arquivo>, linha <n>, campo <campo>: <texto>", the line and the field left out when unknown.
    static QString mensagem(const QString& arquivo, int linha, const QString& campo, const QString& texto);
};
