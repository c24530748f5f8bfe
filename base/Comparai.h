// Compare functions of the index key parts, and the minimum and maximum routines.
// Each compare function takes the field of a stored record, the same field of the key
// record and the length declared for the key part; it returns -1, 0 or 1.
#pragma once

#include <cstdint>

using FonctionComparaison = int (*)(const void* ChampStocke, const void* ChampCle, uint32_t Longueur);

int ComparaisonCaracteres(const void* a, const void* b, uint32_t Longueur);
int ComparaisonString(const void* a, const void* b, uint32_t Longueur);
int ComparaisonBooleens(const void* a, const void* b, uint32_t Longueur);
int ComparaisonBooleensInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCardinaux(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCardinauxInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiers(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiersLongs(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiersLongsInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonDates(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCaracteresInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonChaines(const void* a, const void* b, uint32_t Longueur);
int ComparaisonNString(const void* a, const void* b, uint32_t Longueur);
int ComparaisonAlphabetique(const void* a, const void* b, uint32_t Longueur);
int ComparaisonMots(const void* a, const void* b, uint32_t Longueur);
int ComparaisonReels(const void* a, const void* b, uint32_t Longueur);
int ComparaisonDatesInverses(const void* a, const void* b, uint32_t Longueur);

uint32_t MinCardinal(uint32_t a, uint32_t b);
uint32_t MaxCardinal(uint32_t a, uint32_t b);
int32_t MinEntier(int32_t a, int32_t b);
int32_t MaxEntier(int32_t a, int32_t b);
