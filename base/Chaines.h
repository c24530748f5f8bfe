// Text routines on Windows-1252 texts (std::string holding the bytes).
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QFontMetrics;

void SupprimerBlancs(std::string& Texte);
void SupprimerBlancsDebut(std::string& Texte);
void SupprimerBlancsFin(std::string& Texte);
bool CaracteresEgaux(char a, char b);
void CompleterAvecBlancs(std::string_view Texte, std::string& Resultat, std::size_t Longueur);
void RemplacerCaracteresInterdits(std::string_view Texte, std::string& Resultat);
void CouperAuSeparateur(std::string_view Texte, std::string_view Separateur, std::string_view Suffixe,
                        std::string& Resultat);

// Fitting a shown text into a width measured with the canvas's font (nothing without a canvas).
void TronquerTexte(QString& Texte, const QFontMetrics* Canevas, int Largeur, const QString& Suffixe);
void CouperTexte(QString& Texte, const QFontMetrics* Canevas, int Largeur);

// A size for a message: " Ko" below one megabyte, else " Mo" with one decimal (none when whole),
// rounded up (ParExces) or down; a size over a limit so never reads as the limit itself.
QString TexteTaille(uint64_t Octets, bool ParExces);
