// Zero-filled memory blocks, and the bit test over an array of 32-bit words.
#pragma once

#include <cstdint>
#include <vector>

using BlocMemoire = std::vector<uint8_t>;

BlocMemoire AllouerMemoire(std::size_t Taille);
void ReallouerMemoire(BlocMemoire& Bloc, std::size_t AncienneTaille, std::size_t NouvelleTaille);
void LibererMemoire(BlocMemoire& Bloc, std::size_t Taille);

// Bit n mod 32 of word n div 32, n taken as an unsigned 16-bit number; false past the array.
bool BitPositionne(uint32_t n, const uint32_t* Mots, std::size_t NombreMots);
