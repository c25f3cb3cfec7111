#pragma once

class FbConnection;

// Fills a database just made from the schema with the demonstration records (db/demo.sql, built into the
// tool), their product pictures and the shop's logo, all in one transaction.
namespace BancoDemo {
struct Resumo
{
    int etiquetas = 0;
    int imagens = 0;
};

Resumo preencher(FbConnection& conexao);
} // namespace BancoDemo
