// Passwords are stored as 16-byte blocks: 4 random salt bytes followed by the first
// 12 bytes of PBKDF2-HMAC-SHA256 of the password. A block cannot be turned back into
// its password; a typed text is checked against it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TypeMotDePasseCode = std::array<uint8_t, 16>;

constexpr std::size_t LongueurMaxMotDePasse = 12;

// PBKDF2 iterations of a block (the count sets the strength; the time depends on the engine: a
// few milliseconds with the processor's SHA instructions, about ten without, optimised).
constexpr uint32_t IterationsMotDePasse = 20000;
// The count that CoderMotDePasse and VerifierMotDePasse use (0: IterationsMotDePasse). Only the
// test programs lower it, for speed under the sanitizers; a block only verifies with the count
// it was made with.
void FixerIterationsMotDePasse(uint32_t Iterations);
uint32_t IterationsMotDePasseUtilisees();

// Fills the block from a password (Windows-1252 text, cut to 12 characters) and a new salt.
void CoderMotDePasse(std::string_view MotDePasse, TypeMotDePasseCode& Bloc);
// True when the text, cut to 12 characters, is the password the block was made from.
bool VerifierMotDePasse(std::string_view MotDePasse, const TypeMotDePasseCode& Bloc);

// PBKDF2-HMAC-SHA256; exposed for its known-answer test.
std::string DeriverClePbkdf2(std::string_view MotDePasse, std::string_view Sel, uint32_t Iterations,
                             std::size_t Longueur);
