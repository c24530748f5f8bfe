// The graph print's shared state: which documents are printed, the graph data of one document
// (built on the print's own service list, the screens' data untouched), its cut into pages, the
// titles, and the factories of the pages' report elements.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "DemandeImpression.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalPrRapport.h"

// 1 bar graph, 2 spider profile, 3 deviation blocks.
extern int32_t GenreGraphe;
// 0 none yet, 1 selected students, 2 students of the selected classes, 3 students of every
// listed class, 4 selected classes, 5 every listed class, 6 comparison of the selected classes,
// 7 comparison of the selected students.
extern uint8_t DocumentsGraphe;
extern QString PrefixeTitreGraphe;
extern QString PoliceGraphe;
extern uint8_t AjouterIdentiteGraphe;
// The graph data of the current document.
extern std::vector<TypeGrapheMatiere> DonneesGrapheImpression;

struct LigneGraphe {
  int32_t Utilisee = 0;  // x reached, the 10-unit margin included
  int32_t Nombre = 0;
  std::vector<int32_t> Largeurs;
  std::vector<int32_t> BordsDroits;
};
extern std::vector<LigneGraphe> PagesGraphe;
extern int32_t NombrePagesGraphe;

constexpr int32_t MargeGrapheX = 10;
constexpr int32_t LargeurSlotEcart = 56;

void ChoisirPrefixeTitreGraphe();

// The request the documents are listed from (the selected classes, the class list's rows), and
// the documents listed from it.
void FixerDemandeGraphe(const TDemandeImpression& Demande);
// The record numbers of the documents of DocumentsGraphe (students for 1 to 3, classes for 4
// and 5, none for 6 and 7), read from the request; kept until listed again.
void ListerDocumentsGraphe();
// The number of documents of a choice (1 to 7), from the request.
int32_t NombreDocumentsDuChoix(uint8_t Documents);
// Document n (from 1) exists in the listed documents.
bool DocumentGrapheExiste(int32_t n);

void TitrePageGraphe(int32_t n, QString& Texte);
// Who document n shows: the student's "NOM Prénom" with the text that tells him from a homonym,
// or the class's name; empty for a comparison or a document that does not exist.
QString NomDocumentGraphe(int32_t n);
void TitreCourtGraphe(int32_t n, QString& Texte);

// Rebuilds DonneesGrapheImpression for document n; the number of plottable records.
int32_t PreparerDocumentGraphe(int32_t n);
// The plottable records of the data, in order.
std::vector<const TypeGrapheMatiere*> EnregistrementsGraphe();
// 20 with the level option, plus per grade entry 2a + 1 with distributions and a + 1 per bar.
int32_t LargeurGroupeGraphe(const TypeGrapheMatiere& Enregistrement, int32_t a);
void RepartirGrapheEnPages();
// The i-th (from 0) grade entry of a deviation page; false past the last one.
bool EntreeGrapheDePage(int32_t i, int32_t Page, ObjetGrapheClasse& Entree);
void LibererPagesGraphe();
void LibererDonneesGrapheImpression();
// Empties the print's own service list.
void ViderListeServicesGraphe();

// The factories of every page's elements.
std::unique_ptr<TQuickRep> CreerRapportGraphe();
TQRLabel* CreerLibelleGraphe(TQRBand& Bande);
TQRLabel* CreerLibelleVerticalGraphe(TQRBand& Bande);
