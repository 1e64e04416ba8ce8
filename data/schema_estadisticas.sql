-- Embedded schema of the suite's statistics database (TQ_ESTADISTICAS) on
-- SQLite: its own configuration table, where the command time-out ("TimeOut",
-- group "BaseDeDatos") is kept. Later work adds tables and columns as it needs
-- them. Conventions as in schema_gestion.sql: text columns with their SQL
-- Server type and length and COLLATE SQLSERVER, length checks named
-- len_<table>_<column> on tables the program writes.

CREATE TABLE TA_CONFIGURACION (
    CLAVE VARCHAR(50) COLLATE SQLSERVER NOT NULL PRIMARY KEY
        CONSTRAINT len_TA_CONFIGURACION_CLAVE CHECK (length(rtrim(CLAVE)) <= 50),
    VALOR VARCHAR(255) COLLATE SQLSERVER
        CONSTRAINT len_TA_CONFIGURACION_VALOR CHECK (length(rtrim(VALOR)) <= 255),
    VALORAUX VARCHAR(255) COLLATE SQLSERVER
        CONSTRAINT len_TA_CONFIGURACION_VALORAUX CHECK (length(rtrim(VALORAUX)) <= 255),
    GRUPO VARCHAR(50) COLLATE SQLSERVER
        CONSTRAINT len_TA_CONFIGURACION_GRUPO CHECK (length(rtrim(GRUPO)) <= 50),
    POLITICANEGOCIO BIT NOT NULL DEFAULT 0
);
