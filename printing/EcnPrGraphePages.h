// The pages of one graph document: a frame (title, page number, footer, product mark) around
// the bar graph, the spider profile or the deviation blocks of the current print data; their
// refreshes, and the printing of a document's pages as one job.
#pragma once

#include <memory>
#include <vector>

#include "KalPrGraphe.h"

struct PageGraphe {
  std::unique_ptr<TQuickRep> Rapport;
  TQRBand* EnTete = nullptr;
  TQRBand* Pied = nullptr;
  TQRBand* Detail = nullptr;
  TQRLabel* LibelleMarque = nullptr;
  TQRLabel* LibelleTitre = nullptr;
  TQRLabel* LibellePage = nullptr;
  TQRLabel* LibellePied = nullptr;
  uint8_t Genre = 0;  // 0 bar graph, 1 spider, 2 deviation
  TQRShape* Axe = nullptr;
  // Bar graph: groups, scale lines, scale labels; deviation: bars, scale lines, scale labels.
  std::vector<TQRElement*> Liste1;
  std::vector<TQRShape*> Lignes;
  std::vector<TQRLabel*> Echelle;
  // Spider: the two discs and the spokes.
  TQRShape* CercleInterieur = nullptr;
  TQRShape* CercleExterieur = nullptr;
  std::vector<TQRShape*> Rayons;
  // Every label holding text, for the font refresh.
  std::vector<TQRLabel*> Textes;
};

using ListePagesGraphe = std::vector<std::unique_ptr<PageGraphe>>;

// The footer text of every page; empty at start.
extern QString PiedDePageGraphe;
// The vertical scale of the last bar or deviation page built.
extern int32_t PixelsParPoint;

// Appends the next page of the current document (its number is its place in Pages).
void CreerPageGraphe(ListePagesGraphe& Pages, int32_t DocumentCourant);
void CreerTQRGrillePourBarre(PageGraphe& Page, int32_t IndicePage);
void CreerTQRGrillePourBlocs(PageGraphe& Page, int32_t Hauteur, int32_t Ecart);
void CreerQRAraignee(PageGraphe& Page);
void RenouvelerPoliceGraphe(ListePagesGraphe& Pages);
void RenouvelerTitresGraphe(ListePagesGraphe& Pages, int32_t DocumentCourant);
void RenouvelerPiedGraphe(ListePagesGraphe& Pages);

// v(x): a grade's height at p units per point.
int32_t HauteurNoteGraphe(ValeurNote Valeur, int32_t p);

// Prints pages Premiere to Derniere (from 1; 0 and 0 for all) as one job on the printer object,
// landscape, with Copies copies; the printer's own settings are given back afterwards.
void ImprimerPagesGraphe(const ListePagesGraphe& Pages, int32_t Premiere = 0, int32_t Derniere = 0, int32_t Copies = 1);
