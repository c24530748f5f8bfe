// The process's memory allocator set for a program that prints page after page.
#pragma once

// The memory freed while a page is drawn and written is kept for the next page, instead of
// being given back to the system and faulted in again. Called once, before anything else.
void ReglerAllocateur();
