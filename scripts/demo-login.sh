#!/usr/bin/env bash
# The launch line that opens the program on the demo database.
echo "@Server=DEMO;@DbName=GESTION;@Usuario=compras;@Password=;@UsuarioLogeado=compras;@Caja=1;"
