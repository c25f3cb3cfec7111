#pragma once

#include "layouts/modelos/LinhasJson.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Reads a model file (JSON, UTF-8) into a ModeloLayout and checks it: every message names the file, the
// line where it can be found and the field, in the user's words. A model with any message is refused
// whole. A file past any of LimitesModelo's bounds is refused with the bound; a file gets at most
// LimitesModelo::kMensagens messages, the rest counted in one more.
class LeitorModelo
{
public:
    struct Resultado
    {
        std::optional<ModeloLayout> modelo; // empty when erros is not
        QStringList erros;
        LinhasJson linhas; // where each field is in the text, for messages about a set of models

        bool ok() const { return modelo.has_value(); }
        int linhaDoTipo(int i) const { return linhas.linha(QStringLiteral("tipos[%1].nome").arg(i)); }
    };

    // Completa: every check. SemMedirCodigos leaves out the one of each barcode box against the printer's
    // dots, which needs the fonts of a GUI application (an EAN-13's first digit takes room before the
    // bars): for models whose boxes were checked already, as the program's own are by its tests.
    enum class Conferencia { Completa, SemMedirCodigos };

    // arquivo names the file in the messages (its path as the user gave it).
    static Resultado ler(const QByteArray& texto, const QString& arquivo,
                         Conferencia conferencia = Conferencia::Completa);
    static Resultado lerArquivo(const QString& caminho, Conferencia conferencia = Conferencia::Completa);

    // "<arquivo>, linha <n>, campo <campo>: <texto>", the line and the field left out when unknown.
    static QString mensagem(const QString& arquivo, int linha, const QString& campo, const QString& texto);
    // The last line of a file's messages when quantos more were left out.
    static QString mensagemExcedentes(const QString& arquivo, int quantos);
    // At most LimitesModelo::kMensagens of the messages about arquivo, the others counted in one more line.
    static QStringList limitar(const QStringList& mensagens, const QString& arquivo);
};
