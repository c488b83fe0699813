// One-character colour printers for an ANSI terminal.
#pragma once

void print_red(char c);
void print_green(char c);
void print_blue(char c);
