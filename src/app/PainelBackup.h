#pragma once

#include "data/FbConnectionSettings.h"

#include <QDateTime>
#include <QWidget>

class FbConnection;
class QPushButton;
struct Configuracao;
struct Credenciais;

// Backup and restore of the database on "Configuração", through the services manager of this machine.
// Either one, when it succeeds, ends the process: the user starts the program again. A restore that
// fails opens the connection again when the database is still the one the program had; otherwise the
// program stays without a database until it is started again, and says so.
class PainelBackup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kEsperaAntesRestaurarMs = 2000;
    static const QString kFiltro;

    explicit PainelBackup(QWidget* parent = nullptr);

    QPushButton* btnBackup() const { return m_btnBackup; }
    QPushButton* btnRestaurar() const { return m_btnRestaurar; }

    // The database of the configuration (PATH_BASE), reached through the same client library and engine
    // as the connection, as SYSDBA with the database password; the connection is closed before a restore.
    void definirBanco(const Configuracao& configuracao, const Credenciais& credenciais,
                      FbConnection* conexao);

    // A backup's failure is raised to the caller; a restore's is shown here.
    void btnBackupClick();
    void btnRestaurarClick();

signals:
    // A failed restore left the connection closed: what was read through it is gone from the screen.
    void conexaoPerdida();

private:
    bool reabrirSeIntacto(const QDateTime& criacaoAntes);
    // The services' settings, as the user the open connection has: through a server, the shop's user
    // is told that backup and restore are done on the server.
    FbConnectionSettings servicos() const;

    QPushButton* m_btnBackup = nullptr;
    QPushButton* m_btnRestaurar = nullptr;
    QString m_banco;
    FbConnectionSettings m_servicos;
    FbConnection* m_conexao = nullptr;
};
