// What the person is asked for at the prompt that reads next: a command, a folder, a user name, a
// text, another answer, or a secret. The readers set it before they read; at a terminal the line
// editor offers history and completion by it (commands recall commands, a secret is never
// recorded), and a pipe ignores it.
#pragma once

enum class InputKind { Command, Folder, Name, Text, Answer, Secret };

void setInputKind(InputKind kind) noexcept;
InputKind currentInputKind() noexcept;
