#pragma once

#include <QString>

// Many short texts sent to an EXECUTE BLOCK as one parameter, so a whole list costs one statement: each
// text as its length in characters (four digits) and its characters. Up to kMaximoTexto characters the
// parameter is a VARCHAR; beyond, a text blob. A text never takes more than kMaximoCampo characters, which
// keeps a whole group of fields within the block's reading window.
//
// The block declares its parameter as "PEDIDOS <tipoParametro()> = ?" and its reading variables with
// declaracoes(); its body starts with inicio(), and its loop runs
// "WHILE (<haMais()>) DO BEGIN <encherJanela()> ... END", taking each field with ler(variable).
class CamposParaBloco
{
public:
    static constexpr int kMaximoTexto = 8000;
    static constexpr int kMaximoCampo = 333;

    static bool cabe(const QString& campo);
    // Throws std::length_error for a field longer than kMaximoCampo.
    void acrescentar(const QString& campo);
    const QString& texto() const { return m_texto; }
    bool vazio() const { return m_texto.isEmpty(); }

    QString tipoParametro() const;
    static QString declaracoes();
    static QString inicio();
    static QString haMais();
    static QString encherJanela();
    static QString ler(const QString& variavel);

private:
    QString m_texto;
    qsizetype m_caracteres = 0;
};
