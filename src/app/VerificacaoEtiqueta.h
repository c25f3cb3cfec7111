#pragma once

#include <QHash>
#include <QString>
#include <optional>

class FbConnection;
class QWidget;

// The checks of "Salvar" before anything is written. Each failing check shows its message (heading
// "Erro!", button "OK") and the save stops there.
class VerificacaoEtiqueta
{
public:
    // The 53 quantities in catalogue order, read from the editors found by name in janela. An empty
    // editor gets "0". Returns the quantity of each ETQ column, or nullopt after a message.
    static std::optional<QHash<QString, int>> quantidades(QWidget* janela);

    // The text without leading and trailing characters 0 to 32; a 32-bit decimal integer or nullopt.
    static QString aparar(const QString& texto);
    static std::optional<int> inteiro(const QString& textoAparado);

    // The length each text column of ETQ takes, in characters (read from the database's own catalogue).
    static QHash<QString, int> limitesTexto(FbConnection& conexao);
    // False, after a message naming the field, when texto is longer than its column takes.
    static bool cabeNaColuna(const QString& legenda, const QString& texto, int limite);
    // True for a blank EAN and for an EAN-13 (13 digits with the right check digit). Any other text is a
    // question naming what is wrong, with "Salvar assim" (true) and "Corrigir" (false).
    static bool eanAceito(const QString& ean);
};
