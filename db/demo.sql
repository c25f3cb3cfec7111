-- Demonstration data: a small shoe and clothing shop. Loaded by "rotulim-db demo" into a database made
-- from schema.sql, in one transaction. The product pictures and the logo are drawn by the tool and stored
-- afterwards (ETQ.IMAGEM of the records with a picture, TBLCONFIG.LOGO).
--
-- Only the columns the program uses are named; every other quantity stays null (no labels of that size).
-- PRECO is NUMERIC(15,1): one decimal place. COD_BARRAS is the product's own EAN-13, when it has one;
-- the others get numbers from TBLCONFIG.COD_BARRAS when a label with a barcode is generated.
-- LOGO is the record's picture option: 'S' = "Com imagem", 'N' = "Sem imagem".

-- Footwear: numeric sizes.
INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q37, Q38, Q39, Q40, Q41, Q42, Q43)
VALUES (1, 'TN-1020', 'Marrom Café', 'Tênis Casual Couro', 'Couro legítimo', NULL, 'TN1020-MC', 249.9,
        '60 x 40 - Com Código Barras', 'S', NULL,
        2, 3, 4, 4, 3, 2, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q38, Q39, Q40, Q41, Q42, Q43, Q44)
VALUES (2, 'TN-1020', 'Preto', 'Tênis Casual Couro', 'Couro legítimo', NULL, 'TN1020-PT', 249.9,
        '60 x 40 - Sem Código Barras', 'N', '7891234500014',
        1, 2, 3, 3, 2, 1, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q39, Q40, Q41, Q42, Q43)
VALUES (3, 'SP-2210', 'Azul-Marinho', 'Sapatênis Lona', 'Lona de algodão', NULL, 'SP2210-AM', 159.9,
        '60 x 30 - Com Código Barras', 'N', NULL,
        2, 3, 3, 2, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q33, Q34, Q35, Q36, Q37, Q38)
VALUES (4, 'SD-3105', 'Nude', 'Sandália Salto Bloco', 'Couro sintético', NULL, 'SD3105-ND', 189.9,
        '50 x 30 - 2 Colunas - Com Código Barras', 'S', NULL,
        1, 2, 3, 3, 2, 1);

-- This label type's name ends with a blank, exactly as in the program's list.
INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q34, Q35, Q36, Q37)
VALUES (5, 'SD-3110', 'Caramelo', 'Sandália Rasteira Trançada', 'Couro', NULL, 'SD3110-CR', 119.9,
        '50 x 30 - 1 Coluna - Sem Código Barras ', 'N', NULL,
        2, 4, 4, 2);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q34, Q35, Q36, Q37, Q38, Q39)
VALUES (6, 'BT-5050', 'Café', 'Bota Cano Curto', 'Couro nobuck', NULL, 'BT5050-CF', 329.9,
        '80 x 40 - Com Código Barras', 'S', '7891234500021',
        1, 2, 2, 2, 1, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q34, Q35, Q36, Q37, Q38)
VALUES (7, 'SC-6001', 'Vermelho Cereja', 'Scarpin Verniz', 'Verniz', NULL, 'SC6001-VC', 219.9,
        '75 x 35 - Com Código Barras', 'N', NULL,
        1, 2, 3, 2, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q36, Q37, Q38, Q39, Q40, Q41, Q42, Q43, Q44)
VALUES (8, 'TN-7011', 'Cinza Mescla', 'Tênis Corrida Leve', 'Mesh respirável', NULL, 'TN7011-CM', 299.9,
        '70 x 35 - Com Código Barras', 'S', NULL,
        1, 1, 2, 3, 3, 3, 2, 1, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q20, Q21, Q22, Q23, Q24, Q25, Q26)
VALUES (9, 'IN-0420', 'Rosa Chiclete', 'Tênis Infantil Velcro', 'Sintético', 'Estrelinhas', 'IN0420-RC', 99.9,
        '23 x 33', 'N', NULL,
        1, 1, 2, 2, 2, 1, 1);

-- Slippers and flip-flops come in double sizes.
INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q33_34, Q35_36, Q37_38, Q39_40, Q41_42, Q43_44)
VALUES (10, 'CH-4001', 'Verde-Musgo', 'Chinelo Slide', 'EVA', NULL, 'CH4001-VM', 49.9,
        '50 x 30 - 2 Colunas - Simples', 'N', NULL,
        3, 4, 4, 4, 3, 2);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q33_34, Q34_35, Q35_36, Q36_37, Q37_38, Q38_39)
VALUES (11, 'CH-4002', 'Branco', 'Chinelo de Dedo Estampado', 'Borracha', 'Folhagens', 'CH4002-BR', 39.9,
        '60 x 30 - Sem Código Barras', 'N', NULL,
        2, 2, 3, 3, 2, 2);

-- Clothing: letter sizes, and numeric sizes for trousers.
INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDP, QTDM, QTDG, QTDGG)
VALUES (12, 'CM-8001', 'Branco', 'Camiseta Básica', 'Algodão 100%', NULL, 'CM8001-BR', 59.9,
        '60 x 40 - Ecommerce Vestuário', 'N', NULL,
        3, 5, 5, 2);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDP, QTDM, QTDG, QTDGG)
VALUES (13, 'CM-8001', 'Azul-Marinho', 'Camiseta Básica', 'Algodão 100%', NULL, 'CM8001-AM', 59.9,
        '60 x 40 - Ecommerce', 'S', NULL,
        2, 4, 4, 2);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDP, QTDM, QTDG)
VALUES (14, 'CM-8020', 'Preto', 'Camiseta Estampada', 'Algodão penteado', 'Coração Geométrico', 'CM8020-PT', 79.9,
        '29 x 90 - Com Código Barras', 'N', NULL,
        2, 3, 2);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDP, QTDM, QTDG)
VALUES (15, 'BL-9100', 'Rosa Chá', 'Blusa Manga Bufante', 'Viscose', 'Poá', 'BL9100-RC', 129.9,
        '60 x 40 - Com Código Barras Veze', 'N', NULL,
        1, 2, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 Q36, Q38, Q40, Q42, Q44, Q46)
VALUES (16, 'CL-9001', 'Índigo', 'Calça Jeans Reta', 'Jeans com elastano', NULL, 'CL9001-IN', 189.9,
        '25,4 x 66,7 (laser)', 'N', '7891234500106',
        1, 2, 3, 3, 2, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDG1, QTDG2, QTDG3, QTDG4)
VALUES (17, 'CS-9150', 'Azul Céu', 'Camisa Social Plus', 'Tricoline', NULL, 'CS9150-AC', 149.9,
        '80 x 30 - Sem Código Barras', 'N', NULL,
        2, 2, 1, 1);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS,
                 QTDP, QTDM, QTDG, QTDGG)
VALUES (18, 'VS-9300', 'Verde Água', 'Vestido Midi Floral', 'Crepe', 'Floral Tropical', 'VS9300-VA', 239.9,
        '100 x 50', 'S', NULL,
        1, 2, 2, 1);

-- Accessories: one size ("Único").
INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS, QUNICO)
VALUES (19, 'BO-1001', 'Caramelo', 'Bolsa Transversal', 'Couro', NULL, 'BO1001-CR', 279.9,
        '100 x 150', 'S', '7891234500182', 3);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS, QUNICO)
VALUES (20, 'CI-1002', 'Marrom', 'Cinto Fivela Dourada', 'Couro', NULL, 'CI1002-MR', 89.9,
        '60 x 30 - Com Código Barras - ZEBRA', 'N', NULL, 6);

INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, TIPO_ETQ, LOGO, COD_BARRAS, QUNICO)
VALUES (21, 'MC-1003', 'Sortidas', 'Meia Cano Alto (3 pares)', 'Algodão', 'Listrada', 'MC1003-ST', 34.9,
        '60 x 30 - Sem Código Barras - ZEBRA', 'N', NULL, 10);

-- New records are numbered after the demonstration ones.
ALTER SEQUENCE GEN_ETQ RESTART WITH 21;

-- The shop's configuration row: next barcode base in the in-store range (prefix 2), no Zebra printer yet.
-- The logo is stored by the tool.
UPDATE TBLCONFIG SET COD_BARRAS = '200000000001', IMP_ZEBRA = '' WHERE ID = 1;
