#pragma once

#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "SeletorImagemFalso.h"
#include "app/AbaDetalhes.h"
#include "app/TfrmRotulim.h"
#include "data/FbConnection.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The main window on a fresh database of its own, with the message and file dialogs answered by fakes.
// Rows given to the constructor are in the database before the window opens.
class JanelaTeste
{
public:
    using Preparar = std::function<void(FbConnection&)>;

    explicit JanelaTeste(const Preparar& preparar = {})
    {
        m_banco = BancoTeste::embutido();
        if (preparar) {
            FbConnection conexao;
            conexao.open(m_banco->settings());
            preparar(conexao);
        }
        m_configuracao.escreverIni(m_banco->arquivo());
        janela = std::make_unique<TfrmRotulim>();
    }
    ~JanelaTeste()
    {
        // Nothing left open: the window refuses to close while a record is in edit.
        janela.reset();
    }

    TfrmRotulim* operator->() const { return janela.get(); }
    FbConnection& fb() const { return janela->dm()->FB; }
    AbaDetalhes* detalhes() const { return janela->detalhes(); }
    template <typename T = QWidget> T* achar(const QString& nome) const
    {
        T* w = janela->findChild<T*>(nome);
        if (!w)
            qFatal("no widget %s", qPrintable(nome));
        return w;
    }
    QLineEdit* editor(const QString& nome) const { return achar<QLineEdit>(nome); }
    void clicar(const QString& botao) const { achar<QPushButton>(botao)->click(); }
    // The one value of a statement's first row.
    QVariant consultar(const QString& sql, const QVariantList& parametros = {}) const
    {
        FbResultSet rs = fb().query(sql, parametros);
        QVariant v = rs.next() ? rs.value(0) : QVariant();
        rs.close();
        return v;
    }

    ConfiguracaoTeste m_configuracao;
    std::unique_ptr<BancoTeste> m_banco;
    DialogosFalsos dialogos;
    SeletorImagemFalso seletor;
    std::unique_ptr<TfrmRotulim> janela;
};
