#pragma once

#include <QList>
#include <QString>

// While alive, the picture file dialog does not open: each call is recorded and answered with the next
// queued path (empty, as "Cancelar", when none is queued).
class SeletorImagemFalso
{
public:
    SeletorImagemFalso();
    ~SeletorImagemFalso();
    SeletorImagemFalso(const SeletorImagemFalso&) = delete;
    SeletorImagemFalso& operator=(const SeletorImagemFalso&) = delete;

    void setProximoArquivo(const QString& caminho) { m_respostas.append(caminho); }
    int chamadas() const { return m_chamadas; }
    const QString& ultimoTitulo() const { return m_titulo; }
    const QString& ultimoFiltro() const { return m_filtro; }

private:
    QList<QString> m_respostas;
    int m_chamadas = 0;
    QString m_titulo;
    QString m_filtro;
};
